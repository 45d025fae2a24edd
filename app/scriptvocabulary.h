#pragma once
// The program's vocabulary of script words: the texts of the six catalogue windows and of the
// keyword buttons, with their explanations, read by the script reader, joined with the command
// reference: a word both know shows the reference's entry and the catalogue's own explanation.

#include "script/vocabulary.h"

script::Vocabulary programVocabulary();
