// F2 of the viewers: asks for a file name in a prompt box and writes lines
// of text into a new file of that name in the current directory, as UTF-8
// (the colour switches of help lines left out). An existing file is never
// overwritten and no link is followed; a failure to create, write or close
// is reported with the name. The screen is put back as it was.
#pragma once

#include <span>
#include <string>

void ExportTextLines(std::span<const std::string> lines);
