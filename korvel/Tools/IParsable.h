#pragma once

namespace Korvel::Tools {

// An asset that the balance spreadsheet import fills: OnParsed runs once the import has written
// its fields, so the asset can rebuild what it derives from them.
class IParsable {
  public:
    virtual ~IParsable() = default;
    virtual void OnParsed() = 0;

  protected:
    IParsable() = default;
    IParsable(const IParsable&) = default;
    IParsable& operator=(const IParsable&) = default;
};

}  // namespace Korvel::Tools
