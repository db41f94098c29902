// The runtime's file error codes as the program reports them: the code of a
// failed open (runtime/ioresult.h), and the message of a failed step on a
// named file.
#pragma once

#include <string>
#include <string_view>

#include "runtime/ioresult.h"

// "Ош.Вв/Выв <code>, файл <name>: <IOErrorText(code)>".
std::string FileErrorMessage(int code, std::string_view fileName);
