#pragma once

#include <string>

namespace kw::test {

/// The input with one to four faults: cut short, bytes flipped, a huge line, a stray lead byte, "%n" and the like,
/// lines lost or doubled, no final line end. The same `round` always gives the same faults.
std::string Damage(std::string input, unsigned round);

}  // namespace kw::test
