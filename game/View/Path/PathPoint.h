#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "game/View/Path/ArrowView.h"
#include "game/View/Path/Way.h"
#include "korvel/View/BaseView.h"

namespace Game::View::Path {

// A junction on a path: when the path's leader stops here, the arrows of its branches are shown
// (never that of the way back) and the player's swipe picks one. The arrows are the ArrowViews under
// the junction's first child; a branch whose direction has no arrow there is shown by the junction
// object itself.
class PathPoint : public Korvel::View::BaseView {
  public:
    std::string_view TypeName() const override { return "PathPoint"; }
    // "_ways", "_firstPoint", "_hint".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Finds the arrows, hides them and gives every branch its arrow.
    void Init() override;
    // Shows the arrows of every branch but the one whose first point is `lastPoint` (the way back),
    // and the tutorial hand on the junction the first time, if it is the tutorial's junction.
    void ActivateArrow(const Engine::Transform* lastPoint);
    // Hides every branch's arrow, and the tutorial hand for good.
    void DeactivateArrow();

    const std::vector<Way>& Ways() const { return _ways; }
    bool FirstPoint() const { return _firstPoint; }
    int Hint() const { return _hint; }

  private:
    static void SetArrowActive(const Way& way, bool active);
    // The hand drags out the hint when the junction offers it; a hint it does not offer is an
    // authoring error, reported, and the hand only points.
    void ShowHint(bool offered);

    std::vector<Way> _ways;
    bool _firstPoint = false;  // shows the tutorial hand the first time its arrows are shown
    // The swipe the tutorial hand drags out while it points here (a SwipeType); -1 for none.
    int _hint = -1;
    Engine::Ref<Engine::Transform> _point;
    std::vector<Engine::Ref<ArrowView>> _arrows;
};

}  // namespace Game::View::Path
