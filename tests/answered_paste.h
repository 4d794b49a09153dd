// A paste through the input loop with every message that waits for a key
// answered as a user would: a 5, which must not be typed.
#pragma once
#include <string>

// How many messages were answered and the last one's bottom row, blanks
// around it dropped; each paste starts both afresh.
extern std::string message_row;
extern int answers;

// The read-key hook: a message waits when a read finds the queue empty.
void read_message_and_answer();
void paste_answering_messages(const std::string& text);
