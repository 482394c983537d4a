#pragma once

#include <functional>

class QWidget;

// The help file's topics, one per number: each is the anchor "topic-N" of the help
// pages (resources/help), so the numbers never change.
namespace HelpTopic {
inline constexpr int popServer = 101;         // Pop Server
inline constexpr int userId = 102;            // User ID
inline constexpr int port = 103;              // Port
inline constexpr int password = 104;          // Password
inline constexpr int savePassword = 105;      // save (the password)
inline constexpr int chooseAccount = 106;     // Choosing the account
inline constexpr int sizeOnly = 108;          // Just check the size, don't down load headers
inline constexpr int next = 109;              // Next
inline constexpr int cancel = 110;            // Cancel
inline constexpr int advance = 111;           // Advance ...
inline constexpr int accounts = 112;          // Accounts
inline constexpr int addAccount = 113;        // Add
inline constexpr int removeAccount = 114;     // Remove
inline constexpr int accountProperties = 115; // Properties
inline constexpr int mailProgram = 116;       // E-mail program
inline constexpr int addProgram = 117;        // Add program
inline constexpr int removeProgram = 118;     // Remove program
inline constexpr int programProperties = 119; // Program properties
inline constexpr int autoLogin = 120;         // Check Mail Immediately on Startup
inline constexpr int trace = 121;             // Enable tracing to velmora.log
inline constexpr int previewLines = 122;      // Lines to download for preview
inline constexpr int accountName = 123;       // Account Name
inline constexpr int launchMailProgram = 124; // Launch my favorite Email Client upon exit
inline constexpr int mailPrograms = 125;      // E-mail programs
inline constexpr int programName = 126;       // Description
inline constexpr int target = 127;            // Target
inline constexpr int startIn = 128;           // Start in
inline constexpr int run = 129;               // Run
inline constexpr int finishing = 131;         // Finishing
inline constexpr int finish = 132;            // Finish
inline constexpr int security = 133;          // Security
inline constexpr int ok = 136;                // OK
inline constexpr int viewMail = 137;          // Viewing a mail
inline constexpr int source = 138;            // Source
inline constexpr int selectMails = 140;       // Selecting mails
inline constexpr int saveAs = 141;            // Save As ...
inline constexpr int signIn = 150;            // Sign-in
inline constexpr int tokenCommand = 151;      // Token command
inline constexpr int rules = 160;             // Rules
inline constexpr int serverVerdicts = 161;    // Your provider's spam verdicts
inline constexpr int reasonColumn = 162;      // The Reason column
} // namespace HelpTopic

// Help topics are numbers stored on each widget as the dynamic property
// "helpContext"; the window that shows the topics installs the handler.
using HelpHandler = std::function<void(int helpContext)>;

void setHelpHandler(HelpHandler handler);
void setHelpContext(QWidget* widget, int helpContext);
// The number of the widget or of its nearest parent that has one; 0 for none.
int helpContextOf(const QWidget* widget);
// Calls the handler with helpContextOf(widget); nothing happens without a handler.
void requestHelp(const QWidget* widget);
// F1 on the focused control and the title bar's "?" followed by a click on a
// control of this window both end in requestHelp for that control.
void installHelpKeys(QWidget* window);
