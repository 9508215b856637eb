#include "base/csv.h"

#include "support/system.h"

using namespace kw;
using namespace kw::test;

TEST_CASE("a joined field that would break the record is quoted, and the others stay as they are") {
    struct Case {
        std::string field;
        std::string written;
    };
    const Case cases[] = {
        {"表示", "表示"},
        {"C:\\pkg, 2008", "\"C:\\pkg, 2008\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.field);
        CHECK(JoinCsvLine(Strings{"a", c.field, "b"}) == "a," + c.written + ",b");
    }
}
