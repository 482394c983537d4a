<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Accessibility</name>
    <message>
        <source>Tabs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Cannot remove %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundCheckPanel</name>
    <message>
        <source>Check in the &amp;background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e&amp;very</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked in the background: no password is saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackgroundWatch</name>
    <message>
        <source>New mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the server refused the password. Background checks of this account stop until you type it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the check needs your answer (a certificate or sending the password unencrypted). Open Velmora to answer it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velmora could not check your mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Velmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 new mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 new mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last check %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 1 new mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 new mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 marked by your rules</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>Password for %1 at %2: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password for %1 would cross the network unencrypted, and you have not agreed to that yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unique id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no account named &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no account has a saved password; name one with --account to type its password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a password is needed and none is saved; run velmora once to save it, or run this on a terminal to type it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 Run velmora once and check this account to answer that question; later checks need no answer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message>
        <source>velmora: cannot read the settings: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velmora: there is no account named &apos;%1&apos;
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velmora: no account is set up yet
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velmora: --clean deletes only with a kept copy of each mail, and &quot;Keep a copy of deleted mails&quot; is off in the options
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>velmora: account &apos;%1&apos; has no saved password; check it once in the window and save the password
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 #%2  %3  %4  (%5)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removing</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) would be removed; nothing was deleted.
</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No mail is marked by the rules.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) removed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>; copies kept in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Demo</name>
    <message>
        <source>The demo needs packages that are not installed: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The demo runs a private POP3 server (dovecot) on this computer only. Install what is missing with

    sudo apt install %1

and start the demo again.

Debian&apos;s dovecot package also starts a system mail server that listens on every network interface and accepts the logins of this computer&apos;s users. The demo does not need it; to turn it off:

    sudo systemctl disable --now dovecot.service dovecot.socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The demo is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its scripts belong in /usr/share/velmora; reinstall the velmora package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The demo could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reason:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velmora Demo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogFrame</name>
    <message>
        <source>&amp;General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindSettingsPanel</name>
    <message>
        <source>jane@example.net</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your e-mail address: Find Settings looks up its server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-&amp;mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signs in with the settings below, then signs out again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for the settings: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your e-mail address first, for example jane@example.net.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for the settings of %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No settings were found for %1 (%2). Enter the server your provider names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from the provider&apos;s configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from the domain&apos;s DNS records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from the settings of %1, which receives this domain&apos;s mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>by trying the usual server names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sign in with the full address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sign in as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found: %1, port %2, %3, %4, %5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The configuration came without encryption and is not verified: check the server name with your provider.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s certificate could not be verified; you will be asked whether to trust it when you sign in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This server offers no encryption: your password would be sent as plain text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This provider signs in with OAuth2 only: a token command is needed, a program that prints an access token for this account (for example one that your provider or your desktop&apos;s online accounts offer). Enter it in the account&apos;s properties.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Test anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signing in to %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The test worked: signed in to %1 with %2, %3; %n mail(s) waiting.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The test was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The test failed: the server&apos;s certificate could not be verified (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The test failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Velmora Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeptCopiesBox</name>
    <message>
        <source>Deleted mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep a copy of deleted mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole mails up to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep copies for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep at most</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailListModel</name>
    <message>
        <source>Urgent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marked for deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marked by the rules: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marked for deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PRIORITY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTACH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marked</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MailboxSession</name>
    <message numerus="yes">
        <source>No mail was deleted: the connection ended while copies of the marked mails were made, so all %n of them were left on the server.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) could not be found again on the server and were not deleted.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Larger than %1 KB (%2 bytes): only the header and the first %3 body lines were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeping a copy of mail %1 of %2 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused to send mail %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) were kept on the server because no copy of them could be made: %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>You have aborted the login process. <byte value="xd"/><byte value="xd"/>You have cancelled a read operation while the program is waiting for data. This may cause communication problem between the program and your email server which may lead to improper shutdown of connection.  If you experience problem, you can cancel the Wizard and try again later. <byte value="xd"/><byte value="xd"/>Click OK to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have aborted the deletion activity. %d of the %d marked mail(s) were deleted before it stopped. Click OK to go on to the finish page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The saved password was refused: check the user id and password under &apos;change existing settings&apos;. You will be asked for the password at the next check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aborted while logging out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, I am having problem retrieving the message you&apos;ve requested. <byte value="xd"/><byte value="xd"/>Details: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost while the list was open, and this server cannot name its mails by a unique id (it has no UIDL). After a new login the same numbers may belong to other mails, so no mail was deleted. Check the mailbox again to delete them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1 with user id = %2... Please wait.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry,  I am not able to login. <byte value="xd"/><byte value="xd"/>Details: %1<byte value="xd"/><byte value="xd"/>User id: %2, server: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieving ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieving header %d of %d ... Please wait.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting mail %d of %d ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging out ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging out from %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot logout properly. (Reason: %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieving mail %d ... Please wait.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemovedForm</name>
    <message>
        <source>Recently Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies of the mails Velmora deleted on the server. A POP3 server cannot take a mail back: to restore one, open it in your mail program or save it as a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by sender, subject, account or reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open in Mail Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete for Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot hand the mail to the mail program: %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program on this desktop opens e-mail files. The mail was saved as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Delete %n kept mail(s) for good? They cannot be restored afterwards.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n kept mail(s) could not be deleted.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RuleForm</name>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A header field, or any field name typed in (List-Id, X-Mailer, ...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Test:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Te&amp;xt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;hen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the name of a header field, such as Subject.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the text to look for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pattern cannot be used: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the size in K as a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RulesPage</name>
    <message>
        <source>Mails these rules pick are marked before you see the list; nothing is deleted until you confirm. The list&apos;s Reason column says which rule marked a mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mails from these senders are never marked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mails from these senders are marked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An address, a domain, or a wildcard such as *@news.example.com or *.example.net.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Most providers run a spam filter that writes its verdict into each mail&apos;s header. Mark these mails:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first rule that applies decides:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;contains&quot; and &quot;is&quot; take plain text; &quot;matches&quot; takes a regular expression, such as ^(win|free)\b. Case does not matter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your provider&apos;s spam verdicts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U&amp;p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not in use)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not in use: the pattern cannot be used (%1). Edit the rule to correct it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STARTTLS (STLS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSL/TLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password (USER/PASS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SASL PLAIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCRAM-SHA-256</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCRAM-SHA-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OAuth2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Another copy of Velmora is running.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAccountForm</name>
    <message>
        <source>Account Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For the OAuth2 sign-in: the command that prints an access token for this account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OAuth2 only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Launch Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To&amp;ken command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to configure at leased one Email program first before you can enable this option.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Token command cannot be empty for the OAuth2 sign-in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account name cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pop server cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TExTableForm</name>
    <message>
        <source>Program Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Run:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program name cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the e-mail program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programs|*|All Files (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPassForm</name>
    <message>
        <source>Enter Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your password here, check save so that you don&apos;t have to key in again next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TStatusForm</name>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTraceForm</name>
    <message>
        <source>The trace log %1 could not be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TmailListForm</name>
    <message>
        <source>Sender, subject or reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left and Right choose a column, Space sorts by it, again for the other direction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked mails are marked for deletion. Space marks or unmarks, Enter opens the viewer, the Menu key opens more commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort &amp;by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n of the selected mails are hidden by the filter; Next deletes them too.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always keep mails from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always mark mails from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n of them are hidden by the filter and will be deleted as well.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Mailbox has %1.  You&apos;ve selected %2 out of %n mail(s) for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  The rules marked %1 of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always &amp;keep mails from this sender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always &amp;mark mails from this sender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the &amp;Reason column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have selected %n mails for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No mail selected.  Click Yes to proceed, or No to go back to select mails.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retrieve first 100 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve &amp;Entire message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Invert </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TmailPropertyForm</name>
    <message>
        <source>[The header of this mail could not be read: no empty line follows it. The whole mail is shown as its text.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Attachments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fetch whole mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgency: urgent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgency: normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not fetched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
%2, only the first %3 fetched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
%2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. Fetch the whole mail now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save to %1. (Reason: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a program or script. Opened, it may run on this computer with your rights. Open it only if you trust the sender. Open it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to make a folder for the attachment in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program on this computer opens %1. It has been saved as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail (*.eml)|*.eml|Text (*.txt)|*.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Only the first lines of this mail have been fetched: the rest of its text and any further attachments are not shown. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Nothing of this mail has been fetched yet, only its size. &quot;Preview&quot; after &quot;Retrieve first 100 lines&quot; or &quot;Retrieve Entire message&quot; in the list&apos;s menu shows it.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the mail to %1. (Reason: %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TmainForm</name>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Copies of %n mail(s) were kept in %1. Recently Removed shows them.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps your mailbox tidy before your mail program opens it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I want to change existing &amp;settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I want to go to &amp;Finish Screen without checking mails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I want to &amp;retreive mail headers using below account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Just check the size, don&apos;t down load headers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No account at hand, or first a look? The demo runs Velmora on a mailbox of sample mails on this computer; nothing of yours is touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try the &amp;demo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your account information here.   For more options, click the &quot;Advance&quot; button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Default Account </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also call account.  It is usually the first part of your email address. For example, jane for jane@example.net.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your password here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allows you to save your password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your email server. For example, pop.example.net.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default port is 995 (SSL/TLS); 110 is for STARTTLS or no encryption.  Change only when instructed by your ISP.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the connection to the server is protected. SSL/TLS uses port 995 unless your ISP says otherwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How Velmora proves who you are. Automatic takes the strongest method your server offers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Advance ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thanks for using Velmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Launch my favorite Email Client upon exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velmora 2.4 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The demo could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate of %1 has changed since you trusted it, and the new one could not be verified: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Newer versions of Velmora are published on its home page:<byte value="xd"/>https://velmora.example.org<byte value="xd"/>We would like to hear what you think of the program. Write to us at support@velmora.example.org.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection has been aborted.  Your mailbox may not close properly.  It is advisable to end this program, wait for 10 min for the mail server to unlock the mailbox, before youtry again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have to configure at your email program first before you can enable this option.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No email program is selected, so none was started. Choose one below &quot;Launch my favorite Email Client upon exit&quot; next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The deletion was cancelled after %1 of %n mail(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>You don&apos;t have any new mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You did not delete any mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>You have successfully deleted %n mail(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Mails from %1 stay unmarked: the friend entry %2 covers them, and friends are never marked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Velmora! This wizard will help you delete mails from the server.  Since it is your first time, you need to setup your email account. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome back to Velmora!  Please connect to your Internet Service Provider before continue. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please complete all information before you continue. These include user id, pop server and port number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, I am not able to initialize Windows networking Please make sure you have TCP/IP protocol installed on your system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>SHA-256 fingerprint:<byte value="xd"/></source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Only trust it if you have checked this fingerprint with your ISP. Do you want to trust this certificate for %1 from now on?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToptionForm</name>
    <message>
        <source>Advance Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acco&amp;unts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Default Account: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;scription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pro&amp;grams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail programs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mail programs on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found on this computer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;dd this program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ot&amp;hers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;Mail Immediately on Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable &amp;tracing to velmora.log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default no of &amp;lines to download for preview:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at most</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wait for a server that sends nothing at most</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Velmora in the &amp;background when I log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest X-Spam-Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest X-Rspamd-Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab lets you configure multiple email accounts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab lets you configure your email clients for auto-launching.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab lets change other advance settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No account selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, you should leave at least one account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to delete selected account(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to delete selected entry or entries?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a valid number for preview lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account for %1 connecting to %2 at port %3 (%4, sign-in: %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target = %1, working dirctory = %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is currently being referenced by at leased one account, ie. %2. Deleting this entry will also remove the reference.  Continue?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Check Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Review %1 (%2 new)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resume Checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause Checks for an Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
