// The menus open where the learner stopped: the group of the last lesson
// chosen (from the learner's progress) with that lesson's item highlighted.
#pragma once

struct Menu;

// Makes the main menu's and the group's current items lead to the last
// lesson chosen; the group's menu, for MenuRun to open, or nullptr when no
// lesson has been chosen yet.
Menu* PresetLastLesson();
