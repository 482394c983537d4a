<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CheckCommand</name>
    <message numerus="yes">
        <source>%n mail(s)</source>
        <translation>
            <numerusform>%n mail</numerusform>
            <numerusform>%n mails</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message numerus="yes">
        <source>%n mail(s) would be removed; nothing was deleted.
</source>
        <translation>
            <numerusform>%n mail would be removed; nothing was deleted.
</numerusform>
            <numerusform>%n mails would be removed; nothing was deleted.
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) removed</source>
        <translation>
            <numerusform>%n mail removed</numerusform>
            <numerusform>%n mails removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FindSettingsPanel</name>
    <message numerus="yes">
        <source>The test worked: signed in to %1 with %2, %3; %n mail(s) waiting.</source>
        <translation>
            <numerusform>The test worked: signed in to %1 with %2, %3; %n mail waiting.</numerusform>
            <numerusform>The test worked: signed in to %1 with %2, %3; %n mails waiting.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MailboxSession</name>
    <message numerus="yes">
        <source>No mail was deleted: the connection ended while copies of the marked mails were made, so all %n of them were left on the server.</source>
        <translation>
            <numerusform>No mail was deleted: the connection ended while a copy of the marked mail was made, so it was left on the server.</numerusform>
            <numerusform>No mail was deleted: the connection ended while copies of the marked mails were made, so all %n of them were left on the server.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) could not be found again on the server and were not deleted.</source>
        <translation>
            <numerusform>%n marked mail could not be found again on the server and was not deleted.</numerusform>
            <numerusform>%n marked mails could not be found again on the server and were not deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) were kept on the server because no copy of them could be made: %1</source>
        <translation>
            <numerusform>%n marked mail was kept on the server because no copy of it could be made: %1</numerusform>
            <numerusform>%n marked mails were kept on the server because no copy of them could be made: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RemovedForm</name>
    <message numerus="yes">
        <source>Delete %n kept mail(s) for good? They cannot be restored afterwards.</source>
        <translation>
            <numerusform>Delete %n kept mail for good? It cannot be restored afterwards.</numerusform>
            <numerusform>Delete %n kept mails for good? They cannot be restored afterwards.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n kept mail(s) could not be deleted.</source>
        <translation>
            <numerusform>%n kept mail could not be deleted.</numerusform>
            <numerusform>%n kept mails could not be deleted.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TmailListForm</name>
    <message numerus="yes">
        <source>%n of the selected mails are hidden by the filter; Next deletes them too.</source>
        <translation>
            <numerusform>%n of the selected mails is hidden by the filter; Next deletes it too.</numerusform>
            <numerusform>%n of the selected mails are hidden by the filter; Next deletes them too.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of them are hidden by the filter and will be deleted as well.</source>
        <translation>
            <numerusform>%n of them is hidden by the filter and will be deleted as well.</numerusform>
            <numerusform>%n of them are hidden by the filter and will be deleted as well.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mailbox has %1.  You&apos;ve selected %2 out of %n mail(s) for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</source>
        <translation>
            <numerusform>Mailbox has %1.  You&apos;ve selected %2 out of %n mail for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</numerusform>
            <numerusform>Mailbox has %1.  You&apos;ve selected %2 out of %n mails for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n mails for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</source>
        <translation>
            <numerusform>You have selected %n mail for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</numerusform>
            <numerusform>You have selected %n mails for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TmainForm</name>
    <message numerus="yes">
        <source>Copies of %n mail(s) were kept in %1. Recently Removed shows them.</source>
        <translation>
            <numerusform>A copy of %n mail was kept in %1. Recently Removed shows it.</numerusform>
            <numerusform>Copies of %n mails were kept in %1. Recently Removed shows them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The deletion was cancelled after %1 of %n mail(s).</source>
        <translation>
            <numerusform>The deletion was cancelled after %1 of %n mail.</numerusform>
            <numerusform>The deletion was cancelled after %1 of %n mails.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>You have successfully deleted %n mail(s).</source>
        <translation>
            <numerusform>You have successfully deleted %n mail.</numerusform>
            <numerusform>You have successfully deleted %n mails.</numerusform>
        </translation>
    </message>
</context>
</TS>
