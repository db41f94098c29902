#include "screen/ioerror.h"

#include <cstdint>

#include "runtime/cp866.h"
#include "screen/textutil.h"

std::string FileErrorMessage(int code, std::string_view fileName) {
  return "Ош.Вв/Выв "_cp + IntToStr(static_cast<std::int16_t>(code), 0) + ", файл "_cp +
         std::string(fileName) + ": " + IOErrorText(code);
}
