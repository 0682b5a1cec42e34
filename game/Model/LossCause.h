#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/Core/Ref.h"

namespace Game::View {
class HouseView;
}

namespace Game::Model {

// Which rule ended a level as lost, and where on the map it happened: the failed window tells the
// player in one line, the map marks the spot, and the log names it.
struct LossCause {
    enum class Rule {
        None,             // the level was lost by no rule the game knows of
        LakeFilledEarly,  // an environment house filled while other goals were still open
        UnitsCollided,    // a path's leader ran into other units
    };

    static LossCause LakeFilledEarly(View::HouseView& house, int houseId);
    static LossCause UnitsCollided(glm::vec3 where);

    // The localisation token of the failed window's line; empty for no rule.
    std::string_view Token() const;
    // The cause in English, for the log: "lake 3 filled while 1 other goal was open".
    std::string Describe() const;

    Rule BrokenRule = Rule::None;
    Engine::Ref<View::HouseView> House;  // the environment house that filled early
    int HouseId = 0;
    int OpenGoals = 0;      // goals still open when it filled, as the level flow counts them
    glm::vec3 Where{0.0f};  // the collision's point on the map
};

}  // namespace Game::Model
