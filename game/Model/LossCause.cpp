/*
 * Records why a level was lost and words it twice: a localisation token for the player, an English
 * sentence for the log. Each factory fills in just what its rule knows and leaves the rest at the
 * defaults. LakeFilledEarly does not set OpenGoals, so its caller has to do so before Describe
 * gives a true count.
 */
#include "game/Model/LossCause.h"

#include <fmt/core.h>

#include "engine/Scene/Transform.h"
#include "game/View/HouseView.h"

namespace Game::Model {

LossCause LossCause::LakeFilledEarly(View::HouseView& house, int houseId) {
    LossCause cause;
    cause.BrokenRule = Rule::LakeFilledEarly;
    cause.House = &house;
    cause.HouseId = houseId;
    // Copied by value, so the spot stays known even once the house is gone.
    cause.Where = house.GetTransform().Position();
    return cause;
}

LossCause LossCause::UnitsCollided(glm::vec3 where) {
    LossCause cause;
    cause.BrokenRule = Rule::UnitsCollided;
    cause.Where = where;
    return cause;
}

std::string_view LossCause::Token() const {
    switch (BrokenRule) {
        case Rule::LakeFilledEarly:
            return "loss_lake_filled_early";
        case Rule::UnitsCollided:
            return "loss_units_collided";
        case Rule::None:
            break;
    }
    return {};
}

std::string LossCause::Describe() const {
    switch (BrokenRule) {
        case Rule::LakeFilledEarly:
            // Exactly 1 takes the singular; 2 gives "2 other goals were open", and 0 is plural
            // too.
            return fmt::format("lake {} filled while {} other goal{} open", HouseId, OpenGoals,
                               OpenGoals == 1 ? " was" : "s were");
        case Rule::UnitsCollided:
            return fmt::format("the leader ran into other units at x {:.1f}, z {:.1f}", Where.x, Where.z);
        case Rule::None:
            break;
    }
    return "no cause given";
}

}  // namespace Game::Model
