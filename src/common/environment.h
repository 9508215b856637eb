#pragma once

namespace kw {

inline constexpr char kPortLibraryFile[] = "KWADDPORT.DLL";

/// True when a TCP socket can be bound.
bool IsTcpIpAvailable();

}  // namespace kw
