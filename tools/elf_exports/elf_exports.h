#pragma once
// Gives a linked ELF shared library its exact export names. The linker cannot take names
// with '@' (it reads them as symbol versions), so the library defines same-length
// placeholders; this step rewrites them in .dynstr and rebuilds the SysV .hash, then
// checks that the dynamic symbol table defines exactly the wanted names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalmira::elf {

// The placeholder the library defines for an exported name: '@' and '$' become '_'.
std::string PlaceholderFor(std::string_view name);

// Names the image's dynamic symbol table defines (global or weak, not undefined).
// Empty plus `error` set when the image is no ELF library we can read.
std::vector<std::string> DefinedDynamicSymbols(const std::vector<std::uint8_t>& image, std::string& error);

// Renames the placeholders of `names` to the names themselves and rebuilds the hash
// table. Succeeds (empty result) only when afterwards the image defines exactly `names`
// and each is found through the hash table; an image that already carries the names is
// only checked. Otherwise returns what is wrong; the image may then be half rewritten.
std::string RenameExports(std::vector<std::uint8_t>& image, const std::vector<std::string>& names);

}  // namespace kalmira::elf
