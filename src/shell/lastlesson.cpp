#include "shell/lastlesson.h"

#include "lesson/progress.h"
#include "shell/menutree.h"

Menu* PresetLastLesson() {
  const LessonPlace place = PlaceOfLesson(LastLessonChosen());
  Menu* const groups[] = {&ElementsMenu, &ScreensSoundsMenu, &OtherTopicsMenu};
  if (place.group < 1 || place.group > 3) return nullptr;
  Menu& group = *groups[place.group - 1];
  if (!group.Item(place.item).HasTarget()) return nullptr;
  MainMenu.current = static_cast<std::uint8_t>(place.group);
  group.current = static_cast<std::uint8_t>(place.item);
  return &group;
}
