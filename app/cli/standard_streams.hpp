// The batch commands' standard input, output and error streams. They are
// made when first asked for, so that the interactive program, which uses
// none of them, does not set up the C++ streams as it starts.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

namespace rvx {

std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

// Hands what `in` holds from where it stands to `block`, in blocks of up to
// kReadPieceMost bytes, until `block` returns false or the input ends; false
// when `in` could not be read. StandardInput(), from which nothing may have
// been read through the stream, is read from its descriptor: the stream
// would take a fault of it (a directory, say) for its end.
bool ReadBlocks(std::istream& in, const std::function<bool(std::string_view)>& block);

// Writes `bytes` to `out`, after what the stream already holds. To
// StandardOutput() they go straight to its descriptor in as few system calls
// as it takes: the C library would first top up its own small buffer with
// them and write that apart, which splits a block that was made whole for the
// system. A failure sets the stream's badbit, as the stream's own write does.
void WriteBlock(std::ostream& out, std::string_view bytes);

}  // namespace rvx
