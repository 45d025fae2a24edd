#pragma once
// The program's vocabulary of script words: the texts of the six catalogue windows and of the
// keyword buttons, with their explanations, read by the script reader.

#include "script/vocabulary.h"

script::Vocabulary programVocabulary();
