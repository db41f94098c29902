#include "screen/shellstate.h"

ShellState Shell;
