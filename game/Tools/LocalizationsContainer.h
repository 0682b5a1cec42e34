#pragma once

#include <vector>

#include "korvel/Localization/LocalizationsContainer.h"

namespace Game::Tools {

// The game's texts: the framework's table plus the sheets of experience and tutorial texts, which
// the import merges into the one table the game reads.
class LocalizationsContainer final : public Korvel::Localization::LocalizationsContainer {
  public:
    void Fields(Engine::FieldVisitor& v) override {
        Korvel::Localization::LocalizationsContainer::Fields(v);
        v("Exp", Exp);
        v("Tutorial", Tutorial);
    }

    // Appends the Exp entries and then the Tutorial entries to the table, then tidies the whole
    // table as the framework's container does.
    void OnParsed() override;

    std::vector<Korvel::Localization::LocalizationData> Exp;
    std::vector<Korvel::Localization::LocalizationData> Tutorial;
};

}  // namespace Game::Tools
