#include "hostile/mutator.h"

#include <iterator>
#include <random>
#include <string_view>

namespace kw::test {
namespace {

using namespace std::literals;

/// What means something to one of the readers, to printf, or to code that goes by bytes.
// clang-format off
constexpr std::string_view kTokens[] = {
    "\x81", "\x95", "\xFC", "表", "\0"sv, "\x1A", "\xFF\xFE", "\xEF\xBB\xBF",
    "%n", "%s%s%s%n", "%", "%TEMP%", "%INPUTFILE%", "%INSTMSGPARAM%", "$", "$FLOOR$", "EXPORT_LANG", "EXPORT_DAT",
    "\r", "\n", "\r\n", "\t", " ", "[", "]", "=", ";", ",", ".", "\"", "'", "@", "/", "-",
    "\\", "..\\", "..\\..\\", "C:\\", "\\\\", ":", "*", "NUL",
    "0", "-1", "2147483647", "-2147483648", "99999999999999999999", "1e999", "\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\x7F"};
// clang-format on

/// Just beyond MAX_PATH, and beyond the usual sizes of buffers and counters.
constexpr size_t kLongLengths[] = {261, 261, 513, 1025, 4097, 66'000};

enum class Fault { Cut, Flip, Insert, Overwrite, Erase, Lengthen, SetValue, EndLine, DropLine, CopyLine, NoEnd, Count };

class Mutator {
public:
    explicit Mutator(unsigned round) : random_(round) {}

    // The distributions of the standard library differ between its versions; the engine does not.
    size_t Below(size_t limit) { return random_() % limit; }

    void AddFault(std::string& text) {
        const size_t at = Below(text.size() + 1);
        const std::string_view token = kTokens[Below(std::size(kTokens))];
        const size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        switch (static_cast<Fault>(Below(static_cast<size_t>(Fault::Count)))) {
            case Fault::Cut: text.resize(at); break;
            case Fault::Flip:
                if (at < text.size()) text[at] ^= static_cast<char>(1 << Below(8));
                break;
            case Fault::Insert: text.insert(at, token); break;
            case Fault::Overwrite: text.replace(at, token.size(), token); break;
            case Fault::Erase: text.erase(at, 1 + Below(16)); break;
            case Fault::Lengthen: text.insert(at, LongText(token)); break;
            case Fault::SetValue:
                if (const size_t equals = text.find('=', start); equals < end) {
                    text.replace(equals + 1, end - equals - 1, Below(4) == 0 ? "" : token);
                }
                break;
            case Fault::EndLine: text.insert(end, token); break;
            case Fault::DropLine: text.erase(start, end - start); break;
            case Fault::CopyLine:
                text.insert(Below(text.size() + 1), "\n" + text.substr(start, end - start) + "\n");
                break;
            default: text.erase(text.find_last_not_of("\r\n") + 1);
        }
    }

private:
    std::string LongText(std::string_view token) {
        const std::string_view piece = Below(2) == 0 ? token : "A";
        const size_t length = kLongLengths[Below(std::size(kLongLengths))];
        std::string text;
        while (text.size() < length) text += piece;
        return text;
    }

    std::mt19937 random_;
};

}  // namespace

std::string Damage(std::string input, unsigned round) {
    Mutator mutator(round);
    for (size_t faults = 1 + mutator.Below(4); faults > 0; --faults) mutator.AddFault(input);
    return input;
}

}  // namespace kw::test
