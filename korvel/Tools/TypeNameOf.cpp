/*
 * Turns a runtime type into a readable name by demangling it and then dropping the namespace
 * qualifiers in a single pass, inside template arguments as well.
 */
#include "korvel/Tools/TypeNameOf.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Korvel::Tools {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter. If demangling fails,
    // the mangled name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

bool StartsQualifiedName(char c) {
    return c == '<' || c == ',' || c == ' ' || c == '*' || c == '&' || c == '(';
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
    constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    const std::string full = Demangle(type.name());
    std::string out;
    out.reserve(full.size());
    // Where the qualified name being copied began in `out`: a "::" drops everything since then.
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < full.size();) {
        // This must run before the "::" test: copying the marker's bracket and blank would move
        // nameStart and leave "(anonymous " in the result.
        if (full.compare(i, kAnonymous.size(), kAnonymous) == 0) {
            i += kAnonymous.size();
            continue;
        }
        if (full.compare(i, 2, "::") == 0) {
            // For "A::B<C::D>", the first "::" erases "A", the "<" moves nameStart past "B<", and
            // the second erases only "C", giving "B<D>".
            out.erase(nameStart);
            i += 2;
            continue;
        }
        out.push_back(full[i]);
        if (StartsQualifiedName(full[i])) {
            nameStart = out.size();
        }
        ++i;
    }
    return out;
}

}  // namespace Korvel::Tools
