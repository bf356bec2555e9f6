#pragma once
// The program's own resources (icons, the maker's logo and banner), built
// into the executable, so the program needs no files beside it and no
// desktop icon theme. Only the bytes are kept here; decoding them is
// platform/image's business (every resource is a PNG or a JPEG, whatever
// its name ends with).
//
// Names are the ones window descriptions use, e.g. "Graphics\\Clear.ico"
// or "WAOK.ICO". Lookups follow Windows file-name habits: letter case does
// not matter and '/' matches '\\', so "graphics/clear.ico" finds the same
// resource.
//
// Resources:
//   Graphics\calculator_1.ico  the program's and the calculator window's icon
//   Graphics\help3.ico         question mark
//   Graphics\Clear.ico         eraser
//   Graphics\Exit2.ico         door with an arrow leaving it
//   Graphics\Print6.ico        printer
//   WAOK.ICO                   green tick
//   WACANCEL.ICO               red cross
//   Graphics\logo.png          the maker's emblem, 100 x 100
//   Graphics\banner.jpg        the maker's name as lettering, 210 x 40

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

// The bytes of a resource, valid for the life of the program; nullopt when
// no resource has that name.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name);

// Every resource's name, as listed above.
std::vector<std::string_view> ResourceNames();

} // namespace rt
