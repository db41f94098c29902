// The course on a page: the course's folder in the browser's memory, the
// browser host, the whole program run through its exit steps, and the page
// told that the course has ended (with the fatal line, if any).
#include <emscripten.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "console/web_host.h"
#include "runtime/cp866.h"
#include "shell/page_files.h"
#include "shell/startup.h"

EM_JS(int, nimbo_page_sound_wanted, (), {
  return Module.page.soundWanted() ? 1 : 0;
});
EM_JS(void, nimbo_page_ended, (const char* fatal_line), {
  Module.page.ended(UTF8ToString(fatal_line));
});

int main() {
  // NIMBO.HLP lies in the course's folder already (the page put it there).
  ::chdir(nimbo_web::kCourseFolder);
  const std::string programFile = nimbo_web::MakeProgramFile();
  nimbo_web::MakeProgressFile();
  std::string fatal;
  {
    console::WebHost host(nimbo_page_sound_wanted() != 0);
    host.SetKeyWaitHook(nimbo_web::LookAtFiles);
    std::ostringstream out;
    RunProgram(host, out, programFile);
    nimbo_web::LookAtFiles();
    fatal = cp866::ToUtf8(out.str());
  }
  nimbo_page_ended(fatal.c_str());
  return 0;
}
