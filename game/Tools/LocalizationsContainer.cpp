/*
 * Copies two extra text sheets onto the end of the main table before the base class processes it.
 */
#include "game/Tools/LocalizationsContainer.h"

namespace Game::Tools {

void LocalizationsContainer::OnParsed() {
    Localization.insert(Localization.end(), Exp.begin(), Exp.end());
    Localization.insert(Localization.end(), Tutorial.begin(), Tutorial.end());
    Korvel::Localization::LocalizationsContainer::OnParsed();
}

}  // namespace Game::Tools
