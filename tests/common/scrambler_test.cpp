#include "common/credentials/scrambler.h"

#include <random>

#include "base/text.h"
#include "common/credentials/base64.h"
#include "common/credentials/des.h"
#include "deployment_keys.h"
#include "support/system.h"

using namespace kw;
using namespace kw::test;

namespace {

std::string Scrambled(const std::string& plain) {
    std::string text;
    REQUIRE(ScrambleText(plain, text) == S_OK);
    return text;
}

bool IsRefused(const std::string& text) {
    std::string plain = "stale";
    return UnscrambleText(text, plain) == E_INVALIDARG && plain.empty();
}

}  // namespace

TEST_CASE("DES matches the CBC example of FIPS 81") {
    const std::string cipher = DesCbcEncrypt("Now is the time for all ", 0x0123456789abcdef, 0x1234567890abcdef);
    CHECK(ToDesBlock(cipher) == 0xe5c7cdde872bf27c);
    CHECK(ToDesBlock(cipher.substr(8)) == 0x43e934008c389c0f);
    CHECK(ToDesBlock(cipher.substr(16)) == 0x683788499a7c05f6);
    CHECK(DesCbcDecrypt(cipher, 0x0123456789abcdef, 0x1234567890abcdef) == "Now is the time for all ");
}

TEST_CASE("texts scramble differently each time and come back") {
    for (const std::string& plain : Strings{"", "a", "100% 表ソ能", std::string(600, 'x')}) {
        const std::string scrambled = Scrambled(plain);
        CHECK(scrambled != Scrambled(plain));
        std::string back;
        CHECK(UnscrambleText(scrambled, back) == S_OK);
        CHECK(back == plain);
    }
}

TEST_CASE("openssl decrypts a scrambled text to its inner text") {
    for (const std::string plain : {"", "pw表", "a password longer than the filler"}) {
        const std::string folder = NewFolder();
        PutFile(
            folder + "input",
            Join(Strings{KW_CHECK_KEY, KW_CIPHER_KEY, Format("%016llx", KW_KEY_CHAIN), plain, Scrambled(plain)}, "\n"));
        CHECK(RunOnHost(folder, "python3 '" + HostPath(SourcePath("tests\\common\\check_scrambled.py")) + "' input") ==
              0);
    }
}

TEST_CASE("damaged, truncated and random scrambled texts are refused") {
    const std::string good = Scrambled("secret");
    CHECK(IsRefused("2" + good.substr(1)));
    for (size_t length = 0; length < good.size(); ++length) CHECK(IsRefused(good.substr(0, length)));

    const std::string cipher = Base64Decode(good.substr(2)).value();
    for (size_t i = 0; i < cipher.size(); ++i) {
        std::string damaged = cipher;
        damaged[i] ^= 0x10;
        CHECK_MESSAGE(IsRefused("1%" + Base64Encode(damaged)), "byte ", i);
    }

    std::mt19937 random(1);
    for (int i = 0; i < 500; ++i) {
        std::string bytes(random() % 20 * 8, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        CHECK(IsRefused("1%" + bytes));
        CHECK(IsRefused("1%" + Base64Encode(bytes + static_cast<char>(random() % 9))));
    }
}
