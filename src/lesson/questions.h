// The questions dialog (Alt-Q): the lesson's multiple-choice questions from
// the help file, answered by letter or with the arrows and Enter, with the
// hint on a wrong answer or on F1. The key reader runs it when Alt-Q is a
// hot key, i.e. inside lessons.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lesson/helpfile.h"

struct QuestionRecord {
  std::string text;              // up to 80 characters
  std::uint8_t answerCount = 0;  // 0..5
  std::array<std::string, kMaxAnswers> answers{};
  std::string hint;
  std::uint8_t correctAnswer = 0;  // 1..answerCount
};

struct QuestionsState {
  std::array<QuestionRecord, kMaxQuestions> records{};
  int questionCount = 0;
  int currentQuestion = 1;   // kept while the lesson runs
  int selectedAnswer = 1;    // 1 whenever a question is shown
  bool questionsLoaded = false;
  // Since the questions were read for this lesson: the wrong answers given
  // to each question, and whether its right answer has been shown.
  std::array<int, kMaxQuestions> wrongTries{};
  std::array<bool, kMaxQuestions> answerShown{};
};
extern QuestionsState Questions;

void ResetQuestionsState();
// The lesson starter's step for every lesson: the next Alt-Q reads anew.
void ClearQuestionsLoaded();

// Reads the current lesson's questions.
void LoadQuestions();
// The dialog itself, as the key reader calls it.
void AskQuestions();

// Makes the key reader run AskQuestions on Alt-Q.
void InstallQuestionsDialog();
