// A CSV file that gives one scenario different values on different PCs. After the header, each row names a
// computer (or "@<OS keyword>@" or "@default@"), a user and an IP address; the further columns hold the values.
// Lines end with CR LF, LF or CR. Lines that begin with "#" and lines of blanks, also full-width ones, are skipped
// wherever they stand; the first other line is the header.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

/// Who and where a run is.
struct RunIdentity {
    std::string computer;
    std::string user;
    std::vector<std::string> addresses;
    std::string osKeyword;
};

/// How well a row fits; the greater, the better.
enum class UserTableMatch { FileMissing, None, Default, Os, Address, User, Computer, ComputerAndUser };

class CUserTable {
public:
    /// Chooses the first of the best-fitting rows. One line with fewer than three fields spoils the whole table.
    CUserTable(const std::string& path, const RunIdentity& run);

    UserTableMatch FindUserTableMatch() const { return match_; }

    /// Replaces each "$NAME$" that heads a column by the chosen row's value, which is not searched again.
    std::string ExpandUserTable(std::string_view text) const;

private:
    void LoadUserTable(std::string_view text, const RunIdentity& run);

    UserTableMatch match_ = UserTableMatch::FileMissing;
    std::map<std::string, std::string, std::less<>> values_;
};

/// Reads the run's table for this PC and user, as the file is now.
CUserTable GetUserTable();

}  // namespace kw
