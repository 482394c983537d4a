#pragma once
// Sorts of the mail list by one key. direction is +1 (ascending) or -1
// (descending). Not stable, and there is no secondary key.
#include "mail/Mail.h"

void sortMailsByPriority(TMails& mails, int direction);
void sortMailsByAttachment(TMails& mails, int direction);
void sortMailsBySize(TMails& mails, int direction);
void sortMailsByDate(TMails& mails, int direction);
void sortMailsByFrom(TMails& mails, int direction);    // by emailIdsToText(from), bytewise
void sortMailsBySubject(TMails& mails, int direction); // bytewise
