#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"

namespace Engine {

// Splits a label's text into runs of one colour. The markup is colour tags only:
// `<color=#RRGGBB>…</color>` (or `#RRGGBBAA` with alpha; hex digits and the tag name in any case).
// Tags nest: the innermost colour applies. A tag is markup only when it is complete and paired: an
// opening tag that is never closed, a closing tag with nothing open, an unknown tag, a malformed
// colour or a tag cut off before its '>' stays in the text as it was written, so a mistake in a
// translation shows instead of colouring half the screen.
class RichTextParser {
  public:
    struct Run {
        std::string Text;
        // The colour of the innermost tag around the run; nothing for the label's own colour.
        std::optional<Engine::Color> Color;
    };

    static std::vector<Run> Parse(std::string_view text);
    // The same into `runs`, reusing the storage of the runs already there: a label whose text
    // changes often re-parses without allocating once its runs have grown to fit.
    static void Parse(std::string_view text, std::vector<Run>& runs);
    // The text without its markup, as it is shown.
    static std::string StripMarkup(std::string_view text);
};

}  // namespace Engine
