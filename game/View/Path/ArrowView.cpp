#include "game/View/Path/ArrowView.h"

#include "engine/Serialization/FieldVisitor.h"

namespace Game::View::Path {

void ArrowView::Fields(Engine::FieldVisitor& visitor) {
    BaseView::Fields(visitor);
    visitor("_swipeType", _swipeType);
}

}  // namespace Game::View::Path
