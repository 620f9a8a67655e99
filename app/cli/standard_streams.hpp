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
// 64 KiB, until `block` returns false or the input ends; false when `in`
// could not be read. StandardInput(), from which nothing may have been read
// through the stream, is read from its descriptor: the stream would take a
// fault of it (a directory, say) for its end.
bool ReadBlocks(std::istream& in, const std::function<bool(std::string_view)>& block);

}  // namespace rvx
