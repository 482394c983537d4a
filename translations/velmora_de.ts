<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Accessibility</name>
    <message>
        <source>Tabs</source>
        <translation>Register</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Cannot remove %1.</source>
        <translation>%1 kann nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>BackgroundCheckPanel</name>
    <message>
        <source>Check in the &amp;background</source>
        <translation>Im &amp;Hintergrund prüfen</translation>
    </message>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Check every</source>
        <translation>Prüfen alle</translation>
    </message>
    <message>
        <source>e&amp;very</source>
        <translation>a&amp;lle</translation>
    </message>
    <message>
        <source>Not checked in the background: no password is saved.</source>
        <translation>Keine Prüfung im Hintergrund: Es ist kein Passwort gespeichert.</translation>
    </message>
</context>
<context>
    <name>BackgroundWatch</name>
    <message>
        <source>New mail</source>
        <translation>Neue Mail</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Ansehen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>%1: the server refused the password. Background checks of this account stop until you type it again.</source>
        <translation>%1: Der Server hat das Passwort abgelehnt. Die Prüfungen dieses Kontos im Hintergrund ruhen, bis Sie es neu eingeben.</translation>
    </message>
    <message>
        <source>%1: the check needs your answer (a certificate or sending the password unencrypted). Open Velmora to answer it.</source>
        <translation>%1: Die Prüfung braucht Ihre Antwort (ein Zertifikat oder das unverschlüsselte Senden des Passworts). Öffnen Sie Velmora, um zu antworten.</translation>
    </message>
    <message>
        <source>Velmora could not check your mail</source>
        <translation>Velmora konnte Ihre Mails nicht prüfen</translation>
    </message>
    <message>
        <source>Open Velmora</source>
        <translation>Velmora öffnen</translation>
    </message>
    <message>
        <source>1 account</source>
        <translation>1 Konto</translation>
    </message>
    <message>
        <source>%1 accounts</source>
        <translation>%1 Konten</translation>
    </message>
    <message>
        <source>1 new mail</source>
        <translation>1 neue Mail</translation>
    </message>
    <message>
        <source>%1 new mails</source>
        <translation>%1 neue Mails</translation>
    </message>
    <message>
        <source>last check %1</source>
        <translation>zuletzt geprüft %1</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>%1: 1 new mail</source>
        <translation>%1: 1 neue Mail</translation>
    </message>
    <message>
        <source>%1: %2 new mails</source>
        <translation>%1: %2 neue Mails</translation>
    </message>
    <message>
        <source>%1, %2 marked by your rules</source>
        <translation>%1, %2 von Ihren Regeln markiert</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Passwort für %1 auf %2: </translation>
    </message>
    <message>
        <source>The password for %1 would cross the network unencrypted, and you have not agreed to that yet.</source>
        <translation>Das Passwort für %1 würde unverschlüsselt über das Netz gehen, und dem haben Sie noch nicht zugestimmt.</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified.</source>
        <translation>Das Zertifikat von %1 konnte nicht überprüft werden.</translation>
    </message>
    <message>
        <source>marked</source>
        <translation>markiert</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>behalten</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Unique id</source>
        <translation>Eindeutige ID</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>Die Einstellungen können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>there is no account named &apos;%1&apos;</source>
        <translation>Es gibt kein Konto namens „%1“</translation>
    </message>
    <message>
        <source>no account has a saved password; name one with --account to type its password</source>
        <translation>Kein Konto hat ein gespeichertes Passwort; nennen Sie eines mit --account, um sein Passwort einzugeben</translation>
    </message>
    <message>
        <source>%1: a password is needed and none is saved; run velmora once to save it, or run this on a terminal to type it</source>
        <translation>%1: Ein Passwort wird gebraucht, aber keines ist gespeichert; starten Sie velmora einmal, um es zu speichern, oder führen Sie dies in einem Terminal aus, um es einzugeben</translation>
    </message>
    <message>
        <source>%1: %2 Run velmora once and check this account to answer that question; later checks need no answer.</source>
        <translation>%1: %2 Starten Sie velmora einmal und prüfen Sie dieses Konto, um diese Frage zu beantworten; spätere Prüfungen brauchen keine Antwort.</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s)</source>
        <translation>
            <numerusform>%n Mail</numerusform>
            <numerusform>%n Mails</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message>
        <source>velmora: cannot read the settings: %1
</source>
        <translation>velmora: Die Einstellungen können nicht gelesen werden: %1
</translation>
    </message>
    <message>
        <source>velmora: there is no account named &apos;%1&apos;
</source>
        <translation>velmora: Es gibt kein Konto namens „%1“
</translation>
    </message>
    <message>
        <source>velmora: no account is set up yet
</source>
        <translation>velmora: Es ist noch kein Konto eingerichtet
</translation>
    </message>
    <message>
        <source>velmora: --clean deletes only with a kept copy of each mail, and &quot;Keep a copy of deleted mails&quot; is off in the options
</source>
        <translation>velmora: --clean löscht nur mit einer aufbewahrten Kopie jeder Mail, und „Kopie gelöschter Mails aufbewahren“ ist in den Optionen ausgeschaltet
</translation>
    </message>
    <message>
        <source>velmora: account &apos;%1&apos; has no saved password; check it once in the window and save the password
</source>
        <translation>velmora: Das Konto „%1“ hat kein gespeichertes Passwort; prüfen Sie es einmal im Fenster und speichern Sie das Passwort
</translation>
    </message>
    <message>
        <source>%1 #%2  %3  %4  (%5)
</source>
        <translation>%1 #%2  %3  %4  (%5)
</translation>
    </message>
    <message>
        <source>would remove</source>
        <translation>würde entfernen</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>entferne</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) would be removed; nothing was deleted.
</source>
        <translation>
            <numerusform>%n Mail würde entfernt; nichts wurde gelöscht.
</numerusform>
            <numerusform>%n Mails würden entfernt; nichts wurde gelöscht.
</numerusform>
        </translation>
    </message>
    <message>
        <source>No mail is marked by the rules.
</source>
        <translation>Keine Mail ist von den Regeln markiert.
</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) removed</source>
        <translation>
            <numerusform>%n Mail entfernt</numerusform>
            <numerusform>%n Mails entfernt</numerusform>
        </translation>
    </message>
    <message>
        <source>; copies kept in %1</source>
        <translation>; Kopien aufbewahrt in %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Keep the settings and keys in DIR instead of the user&apos;s folders.</source>
        <translation>Die Einstellungen und Schlüssel in VERZ statt in den Ordnern des Benutzers ablegen.</translation>
    </message>
    <message>
        <source>DIR</source>
        <comment>the value of --config-dir in the help</comment>
        <translation>VERZ</translation>
    </message>
    <message>
        <source>Start a private demo server with sample mails and check its mailbox (needs dovecot; nothing of yours is touched).</source>
        <translation>Einen privaten Demo-Server mit Beispielmails starten und sein Postfach prüfen (braucht dovecot; nichts von Ihnen wird angerührt).</translation>
    </message>
    <message>
        <source>Delete the mails the rules mark, keeping a copy of each, without a window; print what was removed. Exit 0 done, 2 usage, 3 failed, 4 no saved password.</source>
        <translation>Die Mails, die die Regeln markieren, ohne Fenster löschen und von jeder eine Kopie behalten; ausgeben, was entfernt wurde. Ende 0 erledigt, 2 Aufruffehler, 3 fehlgeschlagen, 4 kein gespeichertes Passwort.</translation>
    </message>
    <message>
        <source>With --clean: the account NAME (default: the default account). With --check: check only the account NAME.</source>
        <translation>Mit --clean: das Konto NAME (sonst das Standardkonto). Mit --check: nur das Konto NAME prüfen.</translation>
    </message>
    <message>
        <source>NAME</source>
        <comment>the value of --account in the help</comment>
        <translation>NAME</translation>
    </message>
    <message>
        <source>With --clean: print what would be removed and delete nothing.</source>
        <translation>Mit --clean: ausgeben, was entfernt würde, und nichts löschen.</translation>
    </message>
    <message>
        <source>Check the accounts that have a saved password (or the one --account names) without a window, print their mails and exit. Exit status: 0 checked, 2 usage error, 3 a check failed, 4 a password is needed.</source>
        <translation>Die Konten mit gespeichertem Passwort (oder das mit --account genannte) ohne Fenster prüfen, ihre Mails ausgeben und beenden. Rückgabewert: 0 geprüft, 2 Aufruffehler, 3 eine Prüfung schlug fehl, 4 ein Passwort wird gebraucht.</translation>
    </message>
    <message>
        <source>With --check: print JSON (version 1, see the manual page).</source>
        <translation>Mit --check: JSON ausgeben (Version 1, siehe die Handbuchseite).</translation>
    </message>
    <message>
        <source>With --check: show each step on stderr.</source>
        <translation>Mit --check: jeden Schritt auf stderr zeigen.</translation>
    </message>
    <message>
        <source>Start without the wizard and check the accounts that have &quot;Check in the background&quot; on; tell of new mail by notifications.</source>
        <translation>Ohne den Assistenten starten und die Konten prüfen, bei denen „Im Hintergrund prüfen“ an ist; neue Mail durch Benachrichtigungen melden.</translation>
    </message>
    <message>
        <source>Speak the language CODE (de, en, fr) instead of the desktop&apos;s.</source>
        <translation>Die Sprache CODE (de, en, fr) statt der des Desktops sprechen.</translation>
    </message>
    <message>
        <source>CODE</source>
        <comment>the value of --lang in the help</comment>
        <translation>CODE</translation>
    </message>
    <message>
        <source>Deletes unwanted mails on a POP3 server before your mail program downloads them.</source>
        <translation>Löscht unerwünschte Mails auf einem POP3-Server, bevor Ihr Mailprogramm sie herunterlädt.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>--%1 needs --check</source>
        <translation>--%1 braucht --check</translation>
    </message>
    <message>
        <source>--check excludes --background and --clean</source>
        <translation>--check schließt --background und --clean aus</translation>
    </message>
    <message>
        <source>--account and --dry-run go with --clean</source>
        <translation>--account und --dry-run gehören zu --clean</translation>
    </message>
</context>
<context>
    <name>Demo</name>
    <message>
        <source>The demo needs packages that are not installed: %1.</source>
        <translation>Die Demo braucht Pakete, die nicht installiert sind: %1.</translation>
    </message>
    <message>
        <source>The demo runs a private POP3 server (dovecot) on this computer only. Install what is missing with

    sudo apt install %1

and start the demo again.

Debian&apos;s dovecot package also starts a system mail server that listens on every network interface and accepts the logins of this computer&apos;s users. The demo does not need it; to turn it off:

    sudo systemctl disable --now dovecot.service dovecot.socket</source>
        <translation>Die Demo startet einen privaten POP3-Server (dovecot) nur auf diesem Computer. Installieren Sie, was fehlt, mit

    sudo apt install %1

und starten Sie die Demo erneut.

Debians dovecot-Paket startet außerdem einen Mailserver für das ganze System, der auf jeder Netzwerkschnittstelle lauscht und die Anmeldungen der Benutzer dieses Computers annimmt. Die Demo braucht ihn nicht; so schalten Sie ihn aus:

    sudo systemctl disable --now dovecot.service dovecot.socket</translation>
    </message>
    <message>
        <source>The demo is not installed.</source>
        <translation>Die Demo ist nicht installiert.</translation>
    </message>
    <message>
        <source>Its scripts belong in /usr/share/velmora; reinstall the velmora package.</source>
        <translation>Ihre Skripte gehören nach /usr/share/velmora; installieren Sie das Paket velmora erneut.</translation>
    </message>
    <message>
        <source>The demo could not start.</source>
        <translation>Die Demo konnte nicht starten.</translation>
    </message>
    <message>
        <source>The reason:</source>
        <translation>Der Grund:</translation>
    </message>
    <message>
        <source>Velmora Demo</source>
        <translation>Velmora-Demo</translation>
    </message>
    <message>
        <source>cannot run %1</source>
        <translation>%1 kann nicht ausgeführt werden</translation>
    </message>
</context>
<context>
    <name>DialogFrame</name>
    <message>
        <source>&amp;General</source>
        <translation>Allgeme&amp;in</translation>
    </message>
    <message>
        <source>Det&amp;ails</source>
        <translation>&amp;Details</translation>
    </message>
</context>
<context>
    <name>FindSettingsPanel</name>
    <message>
        <source>jane@example.net</source>
        <translation>erika@example.net</translation>
    </message>
    <message>
        <source>Your e-mail address: Find Settings looks up its server.</source>
        <translation>Ihre E-Mail-Adresse: „Einstellungen suchen“ ermittelt ihren Server.</translation>
    </message>
    <message>
        <source>E-&amp;mail address</source>
        <translation>E-Mail-Ad&amp;resse</translation>
    </message>
    <message>
        <source>&amp;Find Settings</source>
        <translation>Einstellungen su&amp;chen</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Testen</translation>
    </message>
    <message>
        <source>Signs in with the settings below, then signs out again.</source>
        <translation>Meldet sich mit den Einstellungen unten an und wieder ab.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Settings found</source>
        <translation>Gefundene Einstellungen</translation>
    </message>
    <message>
        <source>Looking for the settings: %1</source>
        <translation>Suche nach den Einstellungen: %1</translation>
    </message>
    <message>
        <source>Enter your e-mail address first, for example jane@example.net.</source>
        <translation>Geben Sie zuerst Ihre E-Mail-Adresse ein, zum Beispiel erika@example.net.</translation>
    </message>
    <message>
        <source>Looking for the settings of %1 ...</source>
        <translation>Suche die Einstellungen von %1 ...</translation>
    </message>
    <message>
        <source>Stopped. Nothing was changed.</source>
        <translation>Angehalten. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>No settings were found for %1 (%2). Enter the server your provider names.</source>
        <translation>Für %1 wurden keine Einstellungen gefunden (%2). Geben Sie den Server ein, den Ihr Anbieter nennt.</translation>
    </message>
    <message>
        <source>from the provider&apos;s configuration</source>
        <translation>aus der Konfiguration des Anbieters</translation>
    </message>
    <message>
        <source>from the domain&apos;s DNS records</source>
        <translation>aus den DNS-Einträgen der Domain</translation>
    </message>
    <message>
        <source>from the settings of %1, which receives this domain&apos;s mail</source>
        <translation>aus den Einstellungen von %1, das die Mails dieser Domain empfängt</translation>
    </message>
    <message>
        <source>by trying the usual server names</source>
        <translation>durch Ausprobieren der üblichen Servernamen</translation>
    </message>
    <message>
        <source>sign in with the full address</source>
        <translation>Anmeldung mit der vollen Adresse</translation>
    </message>
    <message>
        <source>sign in as %1</source>
        <translation>Anmeldung als %1</translation>
    </message>
    <message>
        <source>Found: %1, port %2, %3, %4, %5.</source>
        <translation>Gefunden: %1, Port %2, %3, %4, %5.</translation>
    </message>
    <message>
        <source>The configuration came without encryption and is not verified: check the server name with your provider.</source>
        <translation>Die Konfiguration kam unverschlüsselt und ist nicht überprüft: Prüfen Sie den Servernamen mit Ihrem Anbieter.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate could not be verified; you will be asked whether to trust it when you sign in.</source>
        <translation>Das Zertifikat des Servers konnte nicht überprüft werden; bei der Anmeldung werden Sie gefragt, ob Sie ihm vertrauen.</translation>
    </message>
    <message>
        <source>This server offers no encryption: your password would be sent as plain text.</source>
        <translation>Dieser Server bietet keine Verschlüsselung: Ihr Passwort würde als Klartext gesendet.</translation>
    </message>
    <message>
        <source>This provider signs in with OAuth2 only: a token command is needed, a program that prints an access token for this account (for example one that your provider or your desktop&apos;s online accounts offer). Enter it in the account&apos;s properties.</source>
        <translation>Dieser Anbieter meldet nur mit OAuth2 an: Ein Token-Befehl wird gebraucht, ein Programm, das ein Zugriffstoken für dieses Konto ausgibt (zum Beispiel eines, das Ihr Anbieter oder die Online-Konten Ihres Desktops anbieten). Geben Sie ihn in den Eigenschaften des Kontos ein.</translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Test anyway?</source>
        <translation>Die Verbindung zu %1 ist nicht verschlüsselt: Ihr Passwort würde als Klartext gesendet. Trotzdem testen?</translation>
    </message>
    <message>
        <source>Signing in to %1 ...</source>
        <translation>Anmeldung bei %1 ...</translation>
    </message>
    <message numerus="yes">
        <source>The test worked: signed in to %1 with %2, %3; %n mail(s) waiting.</source>
        <translation>
            <numerusform>Der Test hat geklappt: bei %1 angemeldet mit %2, %3; %n Mail wartet.</numerusform>
            <numerusform>Der Test hat geklappt: bei %1 angemeldet mit %2, %3; %n Mails warten.</numerusform>
        </translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation>verschlüsselt</translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation>nicht verschlüsselt</translation>
    </message>
    <message>
        <source>The test was stopped.</source>
        <translation>Der Test wurde angehalten.</translation>
    </message>
    <message>
        <source>The test failed: the server&apos;s certificate could not be verified (%1).</source>
        <translation>Der Test ist fehlgeschlagen: Das Zertifikat des Servers konnte nicht überprüft werden (%1).</translation>
    </message>
    <message>
        <source>The test failed: %1</source>
        <translation>Der Test ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Velmora Help</source>
        <translation>Velmora-Hilfe</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>KeptCopiesBox</name>
    <message>
        <source>Deleted mails</source>
        <translation>Gelöschte Mails</translation>
    </message>
    <message>
        <source>&amp;Keep a copy of deleted mails</source>
        <translation>Kopie gelöschter Mails auf&amp;bewahren</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source> days</source>
        <translation> Tage</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>unbegrenzt</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation>Zuletzt &amp;entfernt...</translation>
    </message>
    <message>
        <source>Whole mails up to</source>
        <translation>Ganze Mails bis</translation>
    </message>
    <message>
        <source>Keep copies for</source>
        <translation>Kopien aufbewahren für</translation>
    </message>
    <message>
        <source>Keep at most</source>
        <translation>Höchstens aufbewahren</translation>
    </message>
</context>
<context>
    <name>MailListModel</name>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Marked for deletion</source>
        <translation>Zum Löschen markiert</translation>
    </message>
    <message>
        <source>No attachment</source>
        <translation>Kein Anhang</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Von %1</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>unbekannter Absender</translation>
    </message>
    <message>
        <source>Subject %1</source>
        <translation>Betreff %1</translation>
    </message>
    <message>
        <source>marked by the rules: %1</source>
        <translation>von den Regeln markiert: %1</translation>
    </message>
    <message>
        <source>Size %1</source>
        <translation>Größe %1</translation>
    </message>
    <message>
        <source>Date %1</source>
        <translation>Datum %1</translation>
    </message>
    <message>
        <source>marked for deletion</source>
        <translation>zum Löschen markiert</translation>
    </message>
    <message>
        <source>Unmark</source>
        <translation>Markierung aufheben</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>PRIORITY</source>
        <translation>PRIORITÄT</translation>
    </message>
    <message>
        <source>ATTACH</source>
        <translation>ANHANG</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Markiert</translation>
    </message>
</context>
<context>
    <name>MailTexts</name>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>MailboxSession</name>
    <message numerus="yes">
        <source>No mail was deleted: the connection ended while copies of the marked mails were made, so all %n of them were left on the server.</source>
        <translation>
            <numerusform>Keine Mail wurde gelöscht: Die Verbindung endete, während Kopien der markierten Mails angelegt wurden, daher blieb die %n Mail auf dem Server.</numerusform>
            <numerusform>Keine Mail wurde gelöscht: Die Verbindung endete, während Kopien der markierten Mails angelegt wurden, daher blieben alle %n auf dem Server.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) could not be found again on the server and were not deleted.</source>
        <translation>
            <numerusform>%n markierte Mail wurde auf dem Server nicht wiedergefunden und nicht gelöscht.</numerusform>
            <numerusform>%n markierte Mails wurden auf dem Server nicht wiedergefunden und nicht gelöscht.</numerusform>
        </translation>
    </message>
    <message>
        <source>Larger than %1 KB (%2 bytes): only the header and the first %3 body lines were kept.</source>
        <translation>Größer als %1 KB (%2 Bytes): Nur der Kopf und die ersten %3 Zeilen des Textes wurden aufbewahrt.</translation>
    </message>
    <message>
        <source>Keeping a copy of mail %1 of %2 ...</source>
        <translation>Bewahre eine Kopie von Mail %1 von %2 auf ...</translation>
    </message>
    <message>
        <source>The server refused to send mail %1 (%2).</source>
        <translation>Der Server hat sich geweigert, Mail %1 zu senden (%2).</translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) were kept on the server because no copy of them could be made: %1</source>
        <translation>
            <numerusform>%n markierte Mail blieb auf dem Server, weil keine Kopie davon angelegt werden konnte: %1</numerusform>
            <numerusform>%n markierte Mails blieben auf dem Server, weil keine Kopie davon angelegt werden konnte: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>You have aborted the login process. <byte value="xd"/><byte value="xd"/>You have cancelled a read operation while the program is waiting for data. This may cause communication problem between the program and your email server which may lead to improper shutdown of connection.  If you experience problem, you can cancel the Wizard and try again later. <byte value="xd"/><byte value="xd"/>Click OK to continue.</source>
        <translation>Sie haben die Anmeldung abgebrochen. <byte value="xd"/><byte value="xd"/>Sie haben einen Lesevorgang abgebrochen, während das Programm auf Daten wartete. Das kann die Verständigung zwischen dem Programm und Ihrem Mailserver stören und dazu führen, dass die Verbindung nicht sauber beendet wird.  Wenn Probleme auftreten, brechen Sie den Assistenten ab und versuchen Sie es später erneut. <byte value="xd"/><byte value="xd"/>Klicken Sie auf OK, um fortzufahren.</translation>
    </message>
    <message>
        <source>You have aborted the deletion activity. %d of the %d marked mail(s) were deleted before it stopped. Click OK to go on to the finish page.</source>
        <translation>Sie haben das Löschen abgebrochen. %d der %d markierten Mails wurden gelöscht, bevor es anhielt. Klicken Sie auf OK, um zur Abschlussseite zu gehen.</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The saved password was refused: check the user id and password under &apos;change existing settings&apos;. You will be asked for the password at the next check.</source>
        <translation><byte value="xd"/><byte value="xd"/>Das gespeicherte Passwort wurde abgelehnt: Prüfen Sie Benutzerkennung und Passwort unter „Bestehende Einstellungen ändern“. Bei der nächsten Prüfung werden Sie nach dem Passwort gefragt.</translation>
    </message>
    <message>
        <source>Aborted while logging out</source>
        <translation>Beim Abmelden abgebrochen</translation>
    </message>
    <message>
        <source>Sorry, I am having problem retrieving the message you&apos;ve requested. <byte value="xd"/><byte value="xd"/>Details: </source>
        <translation>Leider gibt es ein Problem beim Abrufen der gewünschten Nachricht. <byte value="xd"/><byte value="xd"/>Einzelheiten: </translation>
    </message>
    <message>
        <source>The connection to the server was lost while the list was open, and this server cannot name its mails by a unique id (it has no UIDL). After a new login the same numbers may belong to other mails, so no mail was deleted. Check the mailbox again to delete them.</source>
        <translation>Die Verbindung zum Server ging verloren, während die Liste offen war, und dieser Server kann seine Mails nicht mit einer eindeutigen ID benennen (er hat kein UIDL). Nach einer neuen Anmeldung können dieselben Nummern zu anderen Mails gehören, daher wurde keine Mail gelöscht. Prüfen Sie das Postfach erneut, um sie zu löschen.</translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation>Verbinde ...</translation>
    </message>
    <message>
        <source>Connecting to %1 with user id = %2... Please wait.</source>
        <translation>Verbinde mit %1 als Benutzer %2... Bitte warten.</translation>
    </message>
    <message>
        <source>Sorry,  I am not able to login. <byte value="xd"/><byte value="xd"/>Details: %1<byte value="xd"/><byte value="xd"/>User id: %2, server: %3.</source>
        <translation>Leider kann ich mich nicht anmelden. <byte value="xd"/><byte value="xd"/>Einzelheiten: %1<byte value="xd"/><byte value="xd"/>Benutzerkennung: %2, Server: %3.</translation>
    </message>
    <message>
        <source>Retrieving ...</source>
        <translation>Rufe ab ...</translation>
    </message>
    <message>
        <source>Retrieving header %d of %d ... Please wait.</source>
        <translation>Rufe Kopf %d von %d ab ... Bitte warten.</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Lösche ...</translation>
    </message>
    <message>
        <source>Deleting mail %d of %d ...</source>
        <translation>Lösche Mail %d von %d ...</translation>
    </message>
    <message>
        <source>Copying ...</source>
        <translation>Kopiere ...</translation>
    </message>
    <message>
        <source>Logging out ...</source>
        <translation>Melde ab ...</translation>
    </message>
    <message>
        <source>Logging out from %1 ...</source>
        <translation>Melde von %1 ab ...</translation>
    </message>
    <message>
        <source>Cannot logout properly. (Reason: %1)</source>
        <translation>Die Abmeldung hat nicht sauber geklappt. (Grund: %1)</translation>
    </message>
    <message>
        <source>Retrieving mail %d ... Please wait.</source>
        <translation>Rufe Mail %d ab ... Bitte warten.</translation>
    </message>
    <message>
        <source>The connection to the server has ended; check the mailbox again.</source>
        <translation>Die Verbindung zum Server ist beendet; prüfen Sie das Postfach erneut.</translation>
    </message>
    <message>
        <source>The server cannot delete mails for good safely (it does not offer UIDPLUS), so no mail was deleted. Turn off &quot;Delete for good&quot; in the account&apos;s settings to move them to the trash folder instead.</source>
        <translation>Der Server kann Mails nicht sicher endgültig löschen (er bietet kein UIDPLUS an), daher wurde keine Mail gelöscht. Schalten Sie „Endgültig löschen“ in den Einstellungen des Kontos aus, um sie stattdessen in den Papierkorb zu verschieben.</translation>
    </message>
    <message>
        <source>The folder %1 is the server&apos;s trash folder, so the marked mails cannot be moved to the trash and were left in it. Turn on &quot;Delete for good&quot; in the account&apos;s settings to delete them from it.</source>
        <translation>Der Ordner %1 ist der Papierkorb des Servers, daher können die markierten Mails nicht in den Papierkorb verschoben werden und blieben darin. Schalten Sie in den Einstellungen des Kontos „Endgültig löschen“ ein, um sie daraus zu löschen.</translation>
    </message>
    <message>
        <source>The server numbered the mails of the folder %1 anew since the check (its UIDVALIDITY changed), so the listed mails cannot be found again and none was deleted. Check the mailbox again to delete them.</source>
        <translation>Der Server hat die Mails des Ordners %1 seit der Prüfung neu nummeriert (seine UIDVALIDITY hat sich geändert), daher können die aufgelisteten Mails nicht wiedergefunden werden und keine wurde gelöscht. Prüfen Sie das Postfach erneut, um sie zu löschen.</translation>
    </message>
    <message>
        <source>The server has no folder marked as the trash (\Trash), so the marked mails were left in the folder %1.</source>
        <translation>Der Server hat keinen als Papierkorb gekennzeichneten Ordner (\Trash), daher blieben die markierten Mails im Ordner %1.</translation>
    </message>
</context>
<context>
    <name>NetText</name>
    <message>
        <source>The configuration file is too large.</source>
        <translation>Die Konfigurationsdatei ist zu groß.</translation>
    </message>
    <message>
        <source>The configuration file declares a document type.</source>
        <translation>Die Konfigurationsdatei deklariert einen Dokumenttyp.</translation>
    </message>
    <message>
        <source>This is not a mail configuration file.</source>
        <translation>Dies ist keine Mail-Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>The configuration file is not well-formed XML.</source>
        <translation>Die Konfigurationsdatei ist kein wohlgeformtes XML.</translation>
    </message>
    <message>
        <source>The configuration file names no usable POP3 server.</source>
        <translation>Die Konfigurationsdatei nennt keinen nutzbaren POP3-Server.</translation>
    </message>
    <message>
        <source> Addresses tried: </source>
        <translation> Versuchte Adressen: </translation>
    </message>
    <message>
        <source>Error initializing Winsock</source>
        <translation>Fehler beim Initialisieren von Winsock</translation>
    </message>
    <message>
        <source>Invalid port specified.</source>
        <translation>Ungültiger Port angegeben.</translation>
    </message>
    <message>
        <source>Invalid port specified</source>
        <translation>Ungültiger Port angegeben</translation>
    </message>
    <message>
        <source>Aborted while resolving host.</source>
        <translation>Beim Auflösen des Servernamens abgebrochen.</translation>
    </message>
    <message>
        <source>Unable to resolve host name or ip address - %1. %2</source>
        <translation>Servername oder IP-Adresse kann nicht aufgelöst werden – %1. %2</translation>
    </message>
    <message>
        <source>Abort while connecting.</source>
        <translation>Beim Verbinden abgebrochen.</translation>
    </message>
    <message>
        <source>The server did not answer within 1 second.</source>
        <translation>Der Server hat nicht innerhalb von 1 Sekunde geantwortet.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 seconds.</source>
        <translation>Der Server hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>the server closed the connection</source>
        <translation>der Server hat die Verbindung geschlossen</translation>
    </message>
    <message>
        <source>The command holds a line break and was not sent.</source>
        <translation>Der Befehl enthält einen Zeilenumbruch und wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>Socket not connected.</source>
        <translation>Socket nicht verbunden.</translation>
    </message>
    <message>
        <source>Buffer size to large.</source>
        <translation>Puffer zu groß.</translation>
    </message>
    <message>
        <source>Aborted while waiting for data.</source>
        <translation>Beim Warten auf Daten abgebrochen.</translation>
    </message>
    <message>
        <source>Secure connections are not available on this system.</source>
        <translation>Sichere Verbindungen sind auf diesem System nicht verfügbar.</translation>
    </message>
    <message>
        <source>Aborted while negotiating the secure connection.</source>
        <translation>Beim Aushandeln der sicheren Verbindung abgebrochen.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate has changed since you trusted it, and the new one is not trusted (%1). SHA-256 fingerprint: %2</source>
        <translation>Das Zertifikat des Servers hat sich geändert, seit Sie ihm vertraut haben, und das neue ist nicht vertrauenswürdig (%1). SHA-256-Fingerabdruck: %2</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted (%1). SHA-256 fingerprint: %2</source>
        <translation>Das Zertifikat des Servers ist nicht vertrauenswürdig (%1). SHA-256-Fingerabdruck: %2</translation>
    </message>
    <message>
        <source>The secure connection could not be established (%1).</source>
        <translation>Die sichere Verbindung konnte nicht aufgebaut werden (%1).</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>unbekannter Grund</translation>
    </message>
    <message>
        <source>The token holds a control character and cannot be sent.</source>
        <translation>Das Token enthält ein Steuerzeichen und kann nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The server name or port holds a control character and cannot be sent with OAUTHBEARER.</source>
        <translation>Servername oder Port enthalten ein Steuerzeichen und können nicht mit OAUTHBEARER gesendet werden.</translation>
    </message>
    <message>
        <source>The server does not offer APOP: its greeting carries no timestamp.</source>
        <translation>Der Server bietet kein APOP an: Seine Begrüßung enthält keinen Zeitstempel.</translation>
    </message>
    <message>
        <source>The user name holds a control character and cannot be sent with %1. Check it in the account&apos;s settings.</source>
        <translation>Der Benutzername enthält ein Steuerzeichen und kann nicht mit %1 gesendet werden. Prüfen Sie ihn in den Einstellungen des Kontos.</translation>
    </message>
    <message>
        <source>APOP cannot sign in a user name that holds a blank.</source>
        <translation>APOP kann keinen Benutzernamen mit Leerzeichen anmelden.</translation>
    </message>
    <message>
        <source>The server accepted the sign-in before it was sent.</source>
        <translation>Der Server hat die Anmeldung angenommen, bevor sie gesendet wurde.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: it asked for more than the sign-in.</source>
        <translation>Der Server hat den %1-Austausch gebrochen: Er hat mehr als die Anmeldung verlangt.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: it kept on asking.</source>
        <translation>Der Server hat den %1-Austausch gebrochen: Er hat immer weiter gefragt.</translation>
    </message>
    <message>
        <source>The server did not accept the password (its %1 error: %2).</source>
        <translation>Der Server hat das Passwort nicht angenommen (sein %1-Fehler: %2).</translation>
    </message>
    <message>
        <source>The server accepted the sign-in without proving that it knows the password, so the connection was stopped.</source>
        <translation>Der Server hat die Anmeldung angenommen, ohne nachzuweisen, dass er das Passwort kennt, daher wurde die Verbindung beendet.</translation>
    </message>
    <message>
        <source>The server kept on asking.</source>
        <translation>Der Server hat immer weiter gefragt.</translation>
    </message>
    <message>
        <source>The server refused the token.</source>
        <translation>Der Server hat das Token abgelehnt.</translation>
    </message>
    <message>
        <source>The server refused the token (status %1).</source>
        <translation>Der Server hat das Token abgelehnt (Status %1).</translation>
    </message>
    <message>
        <source>No response from server.</source>
        <translation>Keine Antwort vom Server.</translation>
    </message>
    <message>
        <source>Unexpected server reply.</source>
        <translation>Unerwartete Antwort des Servers.</translation>
    </message>
    <message>
        <source>The server&apos;s reply line is too long.</source>
        <translation>Die Antwortzeile des Servers ist zu lang.</translation>
    </message>
    <message>
        <source>The reply is far larger than the server announced; the rest was not read.</source>
        <translation>Die Antwort ist weit größer, als der Server angekündigt hat; der Rest wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The server does not offer STLS, so the password was not sent.</source>
        <translation>Der Server bietet kein STLS an, daher wurde das Passwort nicht gesendet.</translation>
    </message>
    <message>
        <source>The server sent data after its STLS reply; the connection was stopped.</source>
        <translation>Der Server hat nach seiner STLS-Antwort Daten gesendet; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The user name must not contain a line break.</source>
        <translation>Der Benutzername darf keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>The password must not contain a line break.</source>
        <translation>Das Passwort darf keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>Unable to login to mail server (%1)</source>
        <translation>Anmeldung beim Mailserver nicht möglich (%1)</translation>
    </message>
    <message>
        <source>Stat command error</source>
        <translation>Fehler beim STAT-Befehl</translation>
    </message>
    <message>
        <source>Fail to get a list of mails. (Reason: %1)</source>
        <translation>Die Liste der Mails konnte nicht abgerufen werden. (Grund: %1)</translation>
    </message>
    <message>
        <source>Unable to retrieve top lines for mail %1. (Reason: %2)</source>
        <translation>Die ersten Zeilen von Mail %1 konnten nicht abgerufen werden. (Grund: %2)</translation>
    </message>
    <message>
        <source>Unable to retrieve mail no %1. (Reason: %2)</source>
        <translation>Mail Nr. %1 konnte nicht abgerufen werden. (Grund: %2)</translation>
    </message>
    <message>
        <source>Unable to delete mail %1. (Reason: %2)</source>
        <translation>Mail %1 konnte nicht gelöscht werden. (Grund: %2)</translation>
    </message>
    <message>
        <source>Cannot logout properly. (Reason: %1)</source>
        <translation>Die Abmeldung hat nicht sauber geklappt. (Grund: %1)</translation>
    </message>
    <message>
        <source>The server&apos;s replies do not match the commands sent (mail %1); the scan was stopped.</source>
        <translation>Die Antworten des Servers passen nicht zu den gesendeten Befehlen (Mail %1); die Abfrage wurde beendet.</translation>
    </message>
    <message>
        <source>The mailbox is in use by another program. Close it, wait a minute and check again.</source>
        <translation>Das Postfach wird von einem anderen Programm benutzt. Schließen Sie es, warten Sie eine Minute und prüfen Sie erneut.</translation>
    </message>
    <message>
        <source>The server allows only so many logins in a while. Wait some minutes and check again.</source>
        <translation>Der Server erlaubt nur eine begrenzte Zahl von Anmeldungen in kurzer Zeit. Warten Sie einige Minuten und prüfen Sie erneut.</translation>
    </message>
    <message>
        <source>The server did not accept the user name, password or token. Check them in the account&apos;s settings.</source>
        <translation>Der Server hat Benutzername, Passwort oder Token nicht angenommen. Prüfen Sie sie in den Einstellungen des Kontos.</translation>
    </message>
    <message>
        <source>The server has a temporary problem. Try again later.</source>
        <translation>Der Server hat ein vorübergehendes Problem. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The server has a lasting problem with this mailbox. Ask your provider for help.</source>
        <translation>Der Server hat ein dauerhaftes Problem mit diesem Postfach. Bitten Sie Ihren Anbieter um Hilfe.</translation>
    </message>
    <message>
        <source>The server accepted the password but does not let this user into the mailbox. Ask your provider for help.</source>
        <translation>Der Server hat das Passwort angenommen, lässt diesen Benutzer aber nicht ins Postfach. Bitten Sie Ihren Anbieter um Hilfe.</translation>
    </message>
    <message>
        <source>The password or account has expired. Renew it with your provider.</source>
        <translation>Das Passwort oder das Konto ist abgelaufen. Erneuern Sie es bei Ihrem Anbieter.</translation>
    </message>
    <message>
        <source>The server takes this only over an encrypted connection. Choose STARTTLS or SSL/TLS in the account&apos;s settings.</source>
        <translation>Der Server nimmt dies nur über eine verschlüsselte Verbindung an. Wählen Sie STARTTLS oder SSL/TLS in den Einstellungen des Kontos.</translation>
    </message>
    <message>
        <source>The server asks you to contact your provider.</source>
        <translation>Der Server bittet Sie, sich an Ihren Anbieter zu wenden.</translation>
    </message>
    <message>
        <source>The server cannot open the mailbox now. Try again later.</source>
        <translation>Der Server kann das Postfach gerade nicht öffnen. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The server&apos;s limit for this was reached. Try again with fewer mails.</source>
        <translation>Die Grenze des Servers dafür ist erreicht. Versuchen Sie es mit weniger Mails erneut.</translation>
    </message>
    <message>
        <source>The mailbox is full on the server.</source>
        <translation>Das Postfach auf dem Server ist voll.</translation>
    </message>
    <message>
        <source>The server does not let this user do that in this folder.</source>
        <translation>Der Server erlaubt diesem Benutzer das in diesem Ordner nicht.</translation>
    </message>
    <message>
        <source>The server has a fault. Try again later, or ask your provider for help.</source>
        <translation>Der Server hat einen Fehler. Versuchen Sie es später erneut oder bitten Sie Ihren Anbieter um Hilfe.</translation>
    </message>
    <message>
        <source>The server says:</source>
        <translation>Der Server sagt:</translation>
    </message>
    <message>
        <source>The server asks for a secure connection: choose &quot;STARTTLS (STLS)&quot; for this account.</source>
        <translation>Der Server verlangt eine sichere Verbindung: Wählen Sie „STARTTLS (STLS)“ für dieses Konto.</translation>
    </message>
    <message>
        <source>%1 - the server asks for a secure connection: choose &quot;STARTTLS (STLS)&quot; for this account.</source>
        <translation>%1 – der Server verlangt eine sichere Verbindung: Wählen Sie „STARTTLS (STLS)“ für dieses Konto.</translation>
    </message>
    <message>
        <source>The SASL library could not be initialised.</source>
        <translation>Die SASL-Bibliothek konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>The sign-in method %1 is not available (%2).</source>
        <translation>Das Anmeldeverfahren %1 ist nicht verfügbar (%2).</translation>
    </message>
    <message>
        <source>The SASL exchange has not been started.</source>
        <translation>Der SASL-Austausch wurde nicht begonnen.</translation>
    </message>
    <message>
        <source>The server could not prove that it knows the password (its %1 signature is wrong), so the sign-in was stopped.</source>
        <translation>Der Server konnte nicht nachweisen, dass er das Passwort kennt (seine %1-Signatur ist falsch), daher wurde die Anmeldung beendet.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: its message was not understood (%2).</source>
        <translation>Der Server hat den %1-Austausch gebrochen: Seine Nachricht wurde nicht verstanden (%2).</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source> Its error output:<byte value="xd"/></source>
        <translation> Seine Fehlerausgabe:<byte value="xd"/></translation>
    </message>
    <message>
        <source>No token command is set for this account.</source>
        <translation>Für dieses Konto ist kein Token-Befehl eingestellt.</translation>
    </message>
    <message>
        <source>The token command %1 was not found.</source>
        <translation>Der Token-Befehl %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The token command %1 could not be started: %2</source>
        <translation>Der Token-Befehl %1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>Aborted while waiting for the token command.</source>
        <translation>Beim Warten auf den Token-Befehl abgebrochen.</translation>
    </message>
    <message>
        <source>The token command did not finish within %1 and was stopped.</source>
        <translation>Der Token-Befehl wurde nicht innerhalb von %1 fertig und wurde beendet.</translation>
    </message>
    <message>
        <source>The token command ended abnormally.</source>
        <translation>Der Token-Befehl wurde nicht regulär beendet.</translation>
    </message>
    <message>
        <source>The token command failed with exit code %1.</source>
        <translation>Der Token-Befehl ist mit dem Exit-Code %1 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The token command printed a line longer than 64 KiB.</source>
        <translation>Der Token-Befehl hat eine Zeile ausgegeben, die länger als 64 KiB ist.</translation>
    </message>
    <message>
        <source>The token command printed no token.</source>
        <translation>Der Token-Befehl hat kein Token ausgegeben.</translation>
    </message>
    <message>
        <source>The token command printed a token with control characters.</source>
        <translation>Der Token-Befehl hat ein Token mit Steuerzeichen ausgegeben.</translation>
    </message>
    <message>
        <source>The call was canceled via WSACancelBlickingCall().</source>
        <translation>Der Aufruf wurde über WSACancelBlickingCall() abgebrochen.</translation>
    </message>
    <message>
        <source>Bad file number.</source>
        <translation>Ungültige Dateinummer.</translation>
    </message>
    <message>
        <source>The address specified is a broadcast address, but the socket doesn&apos;t support sending broadcast packets.</source>
        <translation>Die angegebene Adresse ist eine Broadcast-Adresse, aber der Socket unterstützt das Senden von Broadcast-Paketen nicht.</translation>
    </message>
    <message>
        <source>The address length supplied is too small.</source>
        <translation>Die angegebene Adresslänge ist zu klein.</translation>
    </message>
    <message>
        <source>This function shouldn&apos;t be called at this time because listen() wasn&apos;t called before accept().</source>
        <translation>Diese Funktion sollte jetzt nicht aufgerufen werden, weil listen() nicht vor accept() aufgerufen wurde.</translation>
    </message>
    <message>
        <source>The queue is empty and no descriptors are available.</source>
        <translation>Die Warteschlange ist leer und es sind keine Deskriptoren verfügbar.</translation>
    </message>
    <message>
        <source>This is a non-blocking socket and no connections are present.</source>
        <translation>Dies ist ein nicht blockierender Socket und es liegen keine Verbindungen vor.</translation>
    </message>
    <message>
        <source>A blocking call is now in progress.</source>
        <translation>Ein blockierender Aufruf läuft gerade.</translation>
    </message>
    <message>
        <source>The non-blocking routine has already finished.</source>
        <translation>Die nicht blockierende Routine ist bereits beendet.</translation>
    </message>
    <message>
        <source>The socket number used isn&apos;t a socket.</source>
        <translation>Die verwendete Socket-Nummer ist kein Socket.</translation>
    </message>
    <message>
        <source>A destination address wasn&apos;t given.</source>
        <translation>Es wurde keine Zieladresse angegeben.</translation>
    </message>
    <message>
        <source>The datagram was too large for the buffer and was truncated.</source>
        <translation>Das Datagramm war zu groß für den Puffer und wurde abgeschnitten.</translation>
    </message>
    <message>
        <source>The socket can&apos;t use the protocol specified.</source>
        <translation>Der Socket kann das angegebene Protokoll nicht verwenden.</translation>
    </message>
    <message>
        <source>The option is unknown or unsupported.</source>
        <translation>Die Option ist unbekannt oder wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>This protocol isn&apos;t supported.</source>
        <translation>Dieses Protokoll wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>This address family doesn&apos;t support the socket type specified.</source>
        <translation>Diese Adressfamilie unterstützt den angegebenen Socket-Typ nicht.</translation>
    </message>
    <message>
        <source>The socket referenced isn&apos;t open for connection oriented services.</source>
        <translation>Der angegebene Socket ist nicht für verbindungsorientierte Dienste geöffnet.</translation>
    </message>
    <message>
        <source>The address family specified isn&apos;t supported by this protocol.</source>
        <translation>Die angegebene Adressfamilie wird von diesem Protokoll nicht unterstützt.</translation>
    </message>
    <message>
        <source>The address given is already in use.</source>
        <translation>Die angegebene Adresse wird bereits verwendet.</translation>
    </message>
    <message>
        <source>The address isn&apos;t available from this machine.</source>
        <translation>Die Adresse ist auf diesem Rechner nicht verfügbar.</translation>
    </message>
    <message>
        <source>WINSOCK.DLL has reported that the network subsystem has failed.</source>
        <translation>WINSOCK.DLL meldet, dass das Netzwerk-Subsystem ausgefallen ist.</translation>
    </message>
    <message>
        <source>The network can&apos;t be reached.</source>
        <translation>Das Netzwerk ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>Winsock dropped the connection.</source>
        <translation>Winsock hat die Verbindung fallen lassen.</translation>
    </message>
    <message>
        <source>The connection was aborted due to a network failure.</source>
        <translation>Die Verbindung wurde wegen eines Netzwerkfehlers abgebrochen.</translation>
    </message>
    <message>
        <source>The connection was reset by the remote host.</source>
        <translation>Die Verbindung wurde vom entfernten Rechner zurückgesetzt.</translation>
    </message>
    <message>
        <source>No buffer space is available.</source>
        <translation>Es ist kein Pufferspeicher verfügbar.</translation>
    </message>
    <message>
        <source>The socket is already connected.</source>
        <translation>Der Socket ist bereits verbunden.</translation>
    </message>
    <message>
        <source>The socket isn&apos;t connected.</source>
        <translation>Der Socket ist nicht verbunden.</translation>
    </message>
    <message>
        <source>The socket has been shut down.</source>
        <translation>Der Socket wurde geschlossen.</translation>
    </message>
    <message>
        <source>A connection attempt timed out; no connection was established.</source>
        <translation>Ein Verbindungsversuch ist abgelaufen; es wurde keine Verbindung hergestellt.</translation>
    </message>
    <message>
        <source>The connection was refused.</source>
        <translation>Die Verbindung wurde abgelehnt.</translation>
    </message>
    <message>
        <source>The network subsystem isn&apos;t ready for communications.</source>
        <translation>Das Netzwerk-Subsystem ist nicht bereit.</translation>
    </message>
    <message>
        <source>The Winsock API version requested isn&apos;t supported.</source>
        <translation>Die angeforderte Winsock-API-Version wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>WSAStartup() must be called successfully before you can use this function.</source>
        <translation>WSAStartup() muss erfolgreich aufgerufen werden, bevor Sie diese Funktion verwenden können.</translation>
    </message>
    <message>
        <source>The message terminated gracefully.</source>
        <translation>Die Nachricht wurde ordnungsgemäß beendet.</translation>
    </message>
    <message>
        <source>The Authoritative Answer Host isn&apos;t available.</source>
        <translation>Der autoritative Antwort-Host ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The Non-Authoritative Host isn&apos;t available.</source>
        <translation>Der nicht autoritative Host ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>This is a non-recoverable error or SERVERFAIL.</source>
        <translation>Dies ist ein nicht behebbarer Fehler oder SERVERFAIL.</translation>
    </message>
    <message>
        <source>No data record of the type has been requested.</source>
        <translation>Es ist kein Datensatz des angefragten Typs vorhanden.</translation>
    </message>
    <message>
        <source>Unknown Error Occured.</source>
        <translation>Unbekannter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The configuration file names no usable IMAP server.</source>
        <translation>Die Konfigurationsdatei nennt keinen nutzbaren IMAP-Server.</translation>
    </message>
    <message>
        <source>APOP is a POP3 sign-in; choose another sign-in method for this IMAP account.</source>
        <translation>APOP ist eine POP3-Anmeldung; wählen Sie für dieses IMAP-Konto ein anderes Anmeldeverfahren.</translation>
    </message>
    <message>
        <source>The server does not allow LOGIN: choose another sign-in method in the account&apos;s settings.</source>
        <translation>Der Server erlaubt LOGIN nicht: Wählen Sie in den Einstellungen des Kontos ein anderes Anmeldeverfahren.</translation>
    </message>
    <message>
        <source>The server allows LOGIN only over an encrypted connection</source>
        <translation>Der Server erlaubt LOGIN nur über eine verschlüsselte Verbindung</translation>
    </message>
    <message>
        <source>The server asked for more of the LOGIN command.</source>
        <translation>Der Server hat mehr vom LOGIN-Befehl verlangt.</translation>
    </message>
    <message>
        <source>The server&apos;s response is larger than %1 bytes; the rest was not read.</source>
        <translation>Die Antwort des Servers ist größer als %1 Bytes; der Rest wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The server&apos;s response line is longer than %1 bytes.</source>
        <translation>Die Antwortzeile des Servers ist länger als %1 Bytes.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds a control character.</source>
        <translation>Die Antwort des Servers enthält ein Steuerzeichen.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended &quot;&lt;&quot;.</source>
        <translation>Die Antwort des Servers enthält ein nicht geschlossenes „&lt;“.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended &quot;[&quot;.</source>
        <translation>Die Antwort des Servers enthält ein nicht geschlossenes „[“.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unexpected &quot;%1&quot;.</source>
        <translation>Die Antwort des Servers enthält ein unerwartetes „%1“.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended quoted string.</source>
        <translation>Die Antwort des Servers enthält eine nicht geschlossene Zeichenkette in Anführungszeichen.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds a &quot;{&quot; that begins no literal.</source>
        <translation>Die Antwort des Servers enthält ein „{“, das kein Literal beginnt.</translation>
    </message>
    <message>
        <source>The server&apos;s response ends inside a literal.</source>
        <translation>Die Antwort des Servers endet mitten in einem Literal.</translation>
    </message>
    <message>
        <source>The server&apos;s response nests its lists too deeply.</source>
        <translation>Die Antwort des Servers schachtelt ihre Listen zu tief.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended list.</source>
        <translation>Die Antwort des Servers enthält eine nicht geschlossene Liste.</translation>
    </message>
    <message>
        <source>The server sent binary data (literal8), which was not asked for.</source>
        <translation>Der Server hat Binärdaten (literal8) gesendet, die nicht verlangt waren.</translation>
    </message>
    <message>
        <source>The server announced a literal of too many bytes, more than the %1 this client takes.</source>
        <translation>Der Server hat ein Literal mit zu vielen Bytes angekündigt, mehr als die %1, die dieses Programm annimmt.</translation>
    </message>
    <message>
        <source>The server announced a literal of %1 bytes, more than the %2 this client takes.</source>
        <translation>Der Server hat ein Literal von %1 Bytes angekündigt, mehr als die %2, die dieses Programm annimmt.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds more than %1 literals.</source>
        <translation>Die Antwort des Servers enthält mehr als %1 Literale.</translation>
    </message>
    <message>
        <source>The server&apos;s response is incomplete.</source>
        <translation>Die Antwort des Servers ist unvollständig.</translation>
    </message>
    <message>
        <source>The server sent a line that is no IMAP response.</source>
        <translation>Der Server hat eine Zeile gesendet, die keine IMAP-Antwort ist.</translation>
    </message>
    <message>
        <source>The server sent a number without the data it counts.</source>
        <translation>Der Server hat eine Zahl ohne die Daten gesendet, die sie zählt.</translation>
    </message>
    <message>
        <source>The server sent a response without a name.</source>
        <translation>Der Server hat eine Antwort ohne Namen gesendet.</translation>
    </message>
    <message>
        <source>The server answered a command with %1.</source>
        <translation>Der Server hat einen Befehl mit %1 beantwortet.</translation>
    </message>
    <message>
        <source>The server answered a command with &quot;%1&quot; instead of OK, NO or BAD.</source>
        <translation>Der Server hat einen Befehl mit „%1“ statt OK, NO oder BAD beantwortet.</translation>
    </message>
    <message>
        <source>The server&apos;s %1 response is malformed.</source>
        <translation>Die %1-Antwort des Servers ist fehlerhaft.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response is malformed.</source>
        <translation>Die FETCH-Antwort des Servers ist fehlerhaft.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response names an item with no atom.</source>
        <translation>Die FETCH-Antwort des Servers nennt ein Element ohne Atom.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds an invalid UID.</source>
        <translation>Die FETCH-Antwort des Servers enthält eine ungültige UID.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds an invalid size.</source>
        <translation>Die FETCH-Antwort des Servers enthält eine ungültige Größe.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds FLAGS that are no list.</source>
        <translation>Die FETCH-Antwort des Servers enthält FLAGS, die keine Liste sind.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a malformed section.</source>
        <translation>Die FETCH-Antwort des Servers enthält einen fehlerhaften Abschnitt.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a malformed origin.</source>
        <translation>Die FETCH-Antwort des Servers enthält einen fehlerhaften Anfang.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a section that is no string.</source>
        <translation>Die FETCH-Antwort des Servers enthält einen Abschnitt, der keine Zeichenkette ist.</translation>
    </message>
    <message>
        <source>The server ended the session.</source>
        <translation>Der Server hat die Sitzung beendet.</translation>
    </message>
    <message>
        <source>The server ended the session: %1</source>
        <translation>Der Server hat die Sitzung beendet: %1</translation>
    </message>
    <message>
        <source>The server sent a VANISHED response that cannot be read; the connection was stopped.</source>
        <translation>Der Server hat eine VANISHED-Antwort gesendet, die sich nicht lesen lässt; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The server asked for more of a command that was complete; the connection was stopped.</source>
        <translation>Der Server hat mehr von einem vollständigen Befehl verlangt; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The server sent more than %1 responses to one command; the connection was stopped.</source>
        <translation>Der Server hat mehr als %1 Antworten auf einen Befehl gesendet; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The server&apos;s greeting is no IMAP greeting.</source>
        <translation>Die Begrüßung des Servers ist keine IMAP-Begrüßung.</translation>
    </message>
    <message>
        <source>The server refused the connection: %1</source>
        <translation>Der Server hat die Verbindung abgelehnt: %1</translation>
    </message>
    <message>
        <source>The server signed in before STARTTLS could secure the connection, so the connection was stopped.</source>
        <translation>Der Server hat angemeldet, bevor STARTTLS die Verbindung sichern konnte, daher wurde die Verbindung beendet.</translation>
    </message>
    <message>
        <source>The server does not offer STARTTLS, so the password was not sent.</source>
        <translation>Der Server bietet kein STARTTLS an, daher wurde das Passwort nicht gesendet.</translation>
    </message>
    <message>
        <source>The server sent data after its STARTTLS reply; the connection was stopped.</source>
        <translation>Der Server hat nach seiner STARTTLS-Antwort Daten gesendet; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The folder name &quot;%1&quot; cannot be sent.</source>
        <translation>Der Ordnername „%1“ kann nicht gesendet werden.</translation>
    </message>
    <message>
        <source>Unable to enable QRESYNC (%1)</source>
        <translation>QRESYNC kann nicht eingeschaltet werden (%1)</translation>
    </message>
    <message>
        <source>Not signed in.</source>
        <translation>Nicht angemeldet.</translation>
    </message>
    <message>
        <source>QRESYNC is not in force.</source>
        <translation>QRESYNC ist nicht eingeschaltet.</translation>
    </message>
    <message>
        <source>The server reported a changed mail without its UID; the connection was stopped.</source>
        <translation>Der Server hat eine geänderte Mail ohne ihre UID gemeldet; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>Unable to open the folder %1 (%2)</source>
        <translation>Der Ordner %1 kann nicht geöffnet werden (%2)</translation>
    </message>
    <message>
        <source>No folder is open.</source>
        <translation>Kein Ordner ist geöffnet.</translation>
    </message>
    <message>
        <source>Unable to retrieve the headers (%1)</source>
        <translation>Die Köpfe können nicht abgerufen werden (%1)</translation>
    </message>
    <message>
        <source>Unable to retrieve the sizes (%1)</source>
        <translation>Die Größen können nicht abgerufen werden (%1)</translation>
    </message>
    <message>
        <source>Unable to retrieve the mail with UID %1 (%2)</source>
        <translation>Die Mail mit der UID %1 kann nicht abgerufen werden (%2)</translation>
    </message>
    <message>
        <source>The mail with UID %1 is no longer on the server.</source>
        <translation>Die Mail mit der UID %1 ist nicht mehr auf dem Server.</translation>
    </message>
    <message>
        <source>Unable to list the folders (%1)</source>
        <translation>Die Ordner können nicht aufgelistet werden (%1)</translation>
    </message>
    <message>
        <source>The server answered a command that was never sent (%1); the connection was stopped.</source>
        <translation>Der Server hat einen Befehl beantwortet, der nie gesendet wurde (%1); die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The folder is open read-only, so the mails cannot be moved.</source>
        <translation>Der Ordner ist schreibgeschützt geöffnet, daher können die Mails nicht verschoben werden.</translation>
    </message>
    <message>
        <source>The server offers neither MOVE nor UIDPLUS: moving the mails to %1 cannot be done safely, so they were left where they are.</source>
        <translation>Der Server bietet weder MOVE noch UIDPLUS an: Die Mails lassen sich nicht sicher nach %1 verschieben, daher blieben sie, wo sie sind.</translation>
    </message>
    <message>
        <source>Unable to move the mails to %1 (%2)</source>
        <translation>Die Mails können nicht nach %1 verschoben werden (%2)</translation>
    </message>
    <message>
        <source>The folder is open read-only, so the mails cannot be deleted.</source>
        <translation>Der Ordner ist schreibgeschützt geöffnet, daher können die Mails nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>The server does not offer UIDPLUS: deleting the mails for good cannot be done safely, so they were left on the server.</source>
        <translation>Der Server bietet kein UIDPLUS an: Die Mails lassen sich nicht sicher endgültig löschen, daher blieben sie auf dem Server.</translation>
    </message>
    <message>
        <source>Unable to delete the mails (%1)</source>
        <translation>Die Mails können nicht gelöscht werden (%1)</translation>
    </message>
    <message>
        <source>The server did not answer NOOP (%1)</source>
        <translation>Der Server hat NOOP nicht beantwortet (%1)</translation>
    </message>
    <message>
        <source>The server does not offer IDLE.</source>
        <translation>Der Server bietet kein IDLE an.</translation>
    </message>
    <message>
        <source>The server refused IDLE (%1)</source>
        <translation>Der Server hat IDLE abgelehnt (%1)</translation>
    </message>
    <message>
        <source>The server broke IDLE with &quot;%1&quot;; the connection was stopped.</source>
        <translation>Der Server hat IDLE mit „%1“ gebrochen; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The server reported more vanished mails than this client takes; the connection was stopped.</source>
        <translation>Der Server hat mehr verschwundene Mails gemeldet, als dieses Programm annimmt; die Verbindung wurde beendet.</translation>
    </message>
    <message>
        <source>The password was not sent, because the connection is not encrypted. Choose STARTTLS or SSL/TLS, or another sign-in method, in the account&apos;s settings.</source>
        <translation>Das Passwort wurde nicht gesendet, weil die Verbindung nicht verschlüsselt ist. Wählen Sie in den Einstellungen des Kontos STARTTLS oder SSL/TLS oder ein anderes Anmeldeverfahren.</translation>
    </message>
    <message>
        <source>That is not an e-mail address.</source>
        <translation>Das ist keine E-Mail-Adresse.</translation>
    </message>
    <message>
        <source>no source named an IMAP server</source>
        <translation>keine Quelle nannte einen IMAP-Server</translation>
    </message>
    <message>
        <source>no source named a POP3 server</source>
        <translation>keine Quelle nannte einen POP3-Server</translation>
    </message>
    <message>
        <source>The folder name must not contain a line break.</source>
        <translation>Der Ordnername darf keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>The folder name must not contain a zero byte.</source>
        <translation>Der Ordnername darf kein Null-Byte enthalten.</translation>
    </message>
    <message>
        <source>The folder name is not valid UTF-8.</source>
        <translation>Der Ordnername ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>The folder %1 was not found on the server.</source>
        <translation>Der Ordner %1 wurde auf dem Server nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>RemovedForm</name>
    <message>
        <source>Recently Removed</source>
        <translation>Zuletzt entfernt</translation>
    </message>
    <message>
        <source>Copies of the mails Velmora deleted on the server. A POP3 server cannot take a mail back: to restore one, open it in your mail program or save it as a file.</source>
        <translation>Kopien der Mails, die Velmora auf dem Server gelöscht hat. Ein POP3-Server kann eine Mail nicht zurücknehmen: Um eine wiederherzustellen, öffnen Sie sie in Ihrem Mailprogramm oder speichern Sie sie als Datei.</translation>
    </message>
    <message>
        <source>Filter by sender, subject, account or reason</source>
        <translation>Nach Absender, Betreff, Konto oder Grund filtern</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Warum</translation>
    </message>
    <message>
        <source>Kept in %1</source>
        <translation>Aufbewahrt in %1</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Open in Mail Program</source>
        <translation>Im Mail&amp;programm öffnen</translation>
    </message>
    <message>
        <source>&amp;Delete for Good</source>
        <translation>&amp;Endgültig löschen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source> already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation> ist bereits vorhanden.<byte value="xd"/>Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot hand the mail to the mail program: %1 cannot be written.</source>
        <translation>Die Mail kann nicht an das Mailprogramm übergeben werden: %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>No program on this desktop opens e-mail files. The mail was saved as %1.</source>
        <translation>Kein Programm auf diesem Desktop öffnet E-Mail-Dateien. Die Mail wurde als %1 gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n kept mail(s) for good? They cannot be restored afterwards.</source>
        <translation>
            <numerusform>%n aufbewahrte Mail endgültig löschen? Sie kann danach nicht wiederhergestellt werden.</numerusform>
            <numerusform>%n aufbewahrte Mails endgültig löschen? Sie können danach nicht wiederhergestellt werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n kept mail(s) could not be deleted.</source>
        <translation>
            <numerusform>%n aufbewahrte Mail konnte nicht gelöscht werden.</numerusform>
            <numerusform>%n aufbewahrte Mails konnten nicht gelöscht werden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RemovedStore</name>
    <message>
        <source>Cannot create the folder %1 for the copies of deleted mails: %2</source>
        <translation>Der Ordner %1 für die Kopien gelöschter Mails kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder; the copies of deleted mails cannot be kept there.</source>
        <translation>%1 ist kein Ordner; die Kopien gelöschter Mails können dort nicht aufbewahrt werden.</translation>
    </message>
    <message>
        <source>Cannot read the copy %1: %2</source>
        <translation>Die Kopie %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>marked by you</source>
        <translation>von Ihnen markiert</translation>
    </message>
    <message>
        <source>Cannot keep a copy in %1: %2 (%3)</source>
        <translation>In %1 kann keine Kopie aufbewahrt werden: %2 (%3)</translation>
    </message>
    <message>
        <source>The copy in %1 was not started.</source>
        <translation>Die Kopie in %1 wurde nicht begonnen.</translation>
    </message>
</context>
<context>
    <name>RuleForm</name>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>A header field, or any field name typed in (List-Id, X-Mailer, ...)</source>
        <translation>Ein Kopffeld oder ein beliebiger eingegebener Feldname (List-Id, X-Mailer, ...)</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>&amp;Enabled</source>
        <translation>A&amp;ktiv</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Feld:</translation>
    </message>
    <message>
        <source>&amp;Test:</source>
        <translation>&amp;Prüfung:</translation>
    </message>
    <message>
        <source>Te&amp;xt:</source>
        <translation>Te&amp;xt:</translation>
    </message>
    <message>
        <source>T&amp;hen:</source>
        <translation>&amp;Dann:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Please enter the name of a header field, such as Subject.</source>
        <translation>Bitte geben Sie den Namen eines Kopffelds ein, etwa Subject.</translation>
    </message>
    <message>
        <source>Please enter the text to look for.</source>
        <translation>Bitte geben Sie den gesuchten Text ein.</translation>
    </message>
    <message>
        <source>The pattern cannot be used: </source>
        <translation>Das Muster kann nicht verwendet werden: </translation>
    </message>
    <message>
        <source>Please enter the size in K as a whole number.</source>
        <translation>Bitte geben Sie die Größe in K als ganze Zahl ein.</translation>
    </message>
</context>
<context>
    <name>RuleTexts</name>
    <message>
        <source>contains</source>
        <translation>enthält</translation>
    </message>
    <message>
        <source>is</source>
        <translation>ist</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>passt auf</translation>
    </message>
    <message>
        <source>above</source>
        <translation>über</translation>
    </message>
    <message>
        <source>Mark for deletion</source>
        <translation>Zum Löschen markieren</translation>
    </message>
    <message>
        <source>Keep unmarked</source>
        <translation>Unmarkiert lassen</translation>
    </message>
    <message>
        <source>%1 %2 &quot;%3&quot;</source>
        <translation>%1 %2 „%3“</translation>
    </message>
    <message>
        <source>Size above %1 K</source>
        <translation>Größe über %1 K</translation>
    </message>
    <message>
        <source>Size above %1 bytes</source>
        <translation>Größe über %1 Bytes</translation>
    </message>
    <message>
        <source>Mark: %1</source>
        <translation>Markieren: %1</translation>
    </message>
    <message>
        <source>Keep: %1</source>
        <translation>Behalten: %1</translation>
    </message>
    <message>
        <source>Friend %1</source>
        <translation>Freund %1</translation>
    </message>
    <message>
        <source>Blocked sender %1</source>
        <translation>Gesperrter Absender %1</translation>
    </message>
    <message>
        <source>Server says spam (%1)</source>
        <translation>Laut Server Spam (%1)</translation>
    </message>
    <message>
        <source>DMARC failed (Authentication-Results)</source>
        <translation>DMARC fehlgeschlagen (Authentication-Results)</translation>
    </message>
    <message>
        <source>Rule: %1</source>
        <translation>Regel: %1</translation>
    </message>
    <message>
        <source>Kept by rule: %1</source>
        <translation>Behalten durch Regel: %1</translation>
    </message>
    <message>
        <source>The rule %1 in the settings cannot be used, so it is not applied: %2. It is kept as it is; correct its pattern on the Rules tab of the options.</source>
        <translation>Die Regel %1 in den Einstellungen kann nicht verwendet werden und wird daher nicht angewandt: %2. Sie bleibt erhalten, wie sie ist; korrigieren Sie ihr Muster auf der Seite „Regeln“ der Optionen.</translation>
    </message>
</context>
<context>
    <name>RulesPage</name>
    <message>
        <source>Mails these rules pick are marked before you see the list; nothing is deleted until you confirm. The list&apos;s Reason column says which rule marked a mail.</source>
        <translation>Mails, die diese Regeln auswählen, werden markiert, bevor Sie die Liste sehen; nichts wird gelöscht, bevor Sie zustimmen. Die Spalte „Grund“ der Liste nennt die Regel, die eine Mail markiert hat.</translation>
    </message>
    <message>
        <source>Mails from these senders are never marked.</source>
        <translation>Mails dieser Absender werden nie markiert.</translation>
    </message>
    <message>
        <source>Mails from these senders are marked.</source>
        <translation>Mails dieser Absender werden markiert.</translation>
    </message>
    <message>
        <source>An address, a domain, or a wildcard such as *@news.example.com or *.example.net.</source>
        <translation>Eine Adresse, eine Domain oder ein Platzhalter wie *@news.example.com oder *.example.net.</translation>
    </message>
    <message>
        <source>Most providers run a spam filter that writes its verdict into each mail&apos;s header. Mark these mails:</source>
        <translation>Die meisten Anbieter betreiben einen Spamfilter, der sein Urteil in den Kopf jeder Mail schreibt. Diese Mails markieren:</translation>
    </message>
    <message>
        <source>The first rule that applies decides:</source>
        <translation>Die erste zutreffende Regel entscheidet:</translation>
    </message>
    <message>
        <source>&quot;contains&quot; and &quot;is&quot; take plain text; &quot;matches&quot; takes a regular expression, such as ^(win|free)\b. Case does not matter.</source>
        <translation>„enthält“ und „ist“ nehmen einfachen Text; „passt auf“ nimmt einen regulären Ausdruck, etwa ^(win|free)\b. Groß- und Kleinschreibung spielt keine Rolle.</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation>Gesperrte Absender</translation>
    </message>
    <message>
        <source>Your provider&apos;s spam verdicts</source>
        <translation>Spam-Urteile Ihres Anbieters</translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation>Eigene Regeln</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Zeigen:</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>U&amp;p</source>
        <translation>&amp;Nach oben</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>%1 (not in use)</source>
        <translation>%1 (nicht in Gebrauch)</translation>
    </message>
    <message>
        <source>Not in use: the pattern cannot be used (%1). Edit the rule to correct it.</source>
        <translation>Nicht in Gebrauch: Das Muster kann nicht verwendet werden (%1). Bearbeiten Sie die Regel, um es zu berichtigen.</translation>
    </message>
</context>
<context>
    <name>ServerVerdicts</name>
    <message>
        <source>Mails your provider&apos;s spam filter marked as spam (X-Spam-&amp;Flag: YES)</source>
        <translation>Mails, die der Spamfilter Ihres Anbieters als Spam markiert hat (X-Spam-&amp;Flag: YES)</translation>
    </message>
    <message>
        <source>Mails your provider&apos;s spam filter found to be spam (X-Spam-S&amp;tatus: Yes)</source>
        <translation>Mails, die der Spamfilter Ihres Anbieters als Spam erkannt hat (X-Spam-S&amp;tatus: Yes)</translation>
    </message>
    <message>
        <source>Mails whose spam score is at &amp;least (X-Spam-Score)</source>
        <translation>Mai&amp;ls mit einem Spam-Wert von mindestens (X-Spam-Score)</translation>
    </message>
    <message>
        <source>Without X-Spam-Score, X-Spam-Level counts: one star per point.</source>
        <translation>Ohne X-Spam-Score zählt X-Spam-Level: ein Stern je Punkt.</translation>
    </message>
    <message>
        <source>Mails your provider&apos;s spam filter would refuse or flag (X-Rspamd-&amp;Action)</source>
        <translation>Mails, die der Spamfilter Ihres Anbieters abweisen oder kennzeichnen würde (X-Rspamd-A&amp;ction)</translation>
    </message>
    <message>
        <source>The action is reject, add header or rewrite subject.</source>
        <translation>Die Aktion ist reject, add header oder rewrite subject.</translation>
    </message>
    <message>
        <source>Mails whose Rspamd score is at l&amp;east (X-Rspamd-Score)</source>
        <translation>Mails mit einem Rspamd-Wert von mind&amp;estens (X-Rspamd-Score)</translation>
    </message>
    <message>
        <source>Mails that fail their sender domain&apos;s own check (Authentication-Results: dmarc=fa&amp;il)</source>
        <translation>Mails, die die eigene Prüfung der Domain ihres Absenders nicht bestehen (Authentication-Results: dmarc=fa&amp;il)</translation>
    </message>
    <message>
        <source>The sender&apos;s domain publishes a DMARC policy, and the mail does not pass it: it probably does not come from that domain.</source>
        <translation>Die Domain des Absenders veröffentlicht eine DMARC-Richtlinie, und die Mail besteht sie nicht: Sie stammt wahrscheinlich nicht von dieser Domain.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>STARTTLS (STLS)</source>
        <translation>STARTTLS (STLS)</translation>
    </message>
    <message>
        <source>SSL/TLS</source>
        <translation>SSL/TLS</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Password (USER/PASS)</source>
        <translation>Passwort (USER/PASS)</translation>
    </message>
    <message>
        <source>APOP</source>
        <translation>APOP</translation>
    </message>
    <message>
        <source>SASL PLAIN</source>
        <translation>SASL PLAIN</translation>
    </message>
    <message>
        <source>SCRAM-SHA-256</source>
        <translation>SCRAM-SHA-256</translation>
    </message>
    <message>
        <source>SCRAM-SHA-1</source>
        <translation>SCRAM-SHA-1</translation>
    </message>
    <message>
        <source>OAuth2</source>
        <translation>OAuth2</translation>
    </message>
</context>
<context>
    <name>SettingsText</name>
    <message>
        <source>The desktop keyring is locked or does not answer, so the saved passwords cannot be read now. They stay saved as they are; Velmora asks for a password when it needs one.</source>
        <translation>Der Schlüsselbund des Desktops ist gesperrt oder antwortet nicht, daher können die gespeicherten Passwörter gerade nicht gelesen werden. Sie bleiben gespeichert, wie sie sind; Velmora fragt nach einem Passwort, wenn es eines braucht.</translation>
    </message>
    <message>
        <source>The encryption library could not be started.</source>
        <translation>Die Verschlüsselungsbibliothek konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The key file %1 could not be opened: %2.</source>
        <translation>Die Schlüsseldatei %1 konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The key file %1 is not a regular file.</source>
        <translation>Die Schlüsseldatei %1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The key file %1 belongs to another user (user id %2), so it is not used and saved passwords cannot be read. Remove it, or make it yours with &quot;chown&quot;.</source>
        <translation>Die Schlüsseldatei %1 gehört einem anderen Benutzer (Benutzer-ID %2), daher wird sie nicht verwendet und gespeicherte Passwörter können nicht gelesen werden. Entfernen Sie sie oder machen Sie sie mit „chown“ zu Ihrer eigenen.</translation>
    </message>
    <message>
        <source>The key file %1 can be read or changed by other users (mode %2), so it is not used and saved passwords cannot be read. Make it private with &quot;chmod 600&quot; or remove it.</source>
        <translation>Die Schlüsseldatei %1 kann von anderen Benutzern gelesen oder geändert werden (Modus %2), daher wird sie nicht verwendet und gespeicherte Passwörter können nicht gelesen werden. Machen Sie sie mit „chmod 600“ privat oder entfernen Sie sie.</translation>
    </message>
    <message>
        <source>The key file %1 is damaged.</source>
        <translation>Die Schlüsseldatei %1 ist beschädigt.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The key file %1 could not be created: %2.</source>
        <translation>Die Schlüsseldatei %1 konnte nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>The key file %1 could not be written.</source>
        <translation>Die Schlüsseldatei %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The desktop keyring did not answer, so the password cannot be saved.</source>
        <translation>Der Schlüsselbund des Desktops hat nicht geantwortet, daher kann das Passwort nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>No key is available to protect the saved password.</source>
        <translation>Es ist kein Schlüssel verfügbar, um das gespeicherte Passwort zu schützen.</translation>
    </message>
    <message>
        <source>Registration SRegGetDataFailed %1</source>
        <translation>Registrierung: SRegGetDataFailed %1</translation>
    </message>
    <message>
        <source>Registration read error %1</source>
        <translation>Lesefehler in der Registrierung %1</translation>
    </message>
    <message>
        <source>Registration put data error %1</source>
        <translation>Schreibfehler in der Registrierung %1</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be opened, so the default settings are used and changes cannot be saved.</source>
        <translation>Die Einstellungsdatei %1 kann nicht geöffnet werden, daher werden die Standardeinstellungen verwendet und Änderungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read and could not be renamed, so the default settings are used and changes cannot be saved.</source>
        <translation>Die Einstellungsdatei %1 konnte weder gelesen noch umbenannt werden, daher werden die Standardeinstellungen verwendet und Änderungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, so the default settings are used. The file was kept as %2.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden, daher werden die Standardeinstellungen verwendet. Die Datei wurde als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Registration put data error %1: the settings are being saved by another running copy of Velmora (process %2). Please try again in a moment.</source>
        <translation>Schreibfehler in der Registrierung %1: Die Einstellungen werden gerade von einer anderen laufenden Instanz von Velmora gespeichert (Prozess %2). Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Registration put data error %1: the settings are being saved by another running copy of Velmora. Please try again in a moment.</source>
        <translation>Schreibfehler in der Registrierung %1: Die Einstellungen werden gerade von einer anderen laufenden Instanz von Velmora gespeichert. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged: its number of accounts or programs is missing or wrong. All %2 accounts and %3 programs found in it are used.</source>
        <translation>Die Einstellungsdatei %1 ist beschädigt: Ihre Anzahl der Konten oder Programme fehlt oder ist falsch. Alle %2 Konten und %3 Programme, die darin gefunden wurden, werden verwendet.</translation>
    </message>
    <message>
        <source> A copy of the file was kept as %1.</source>
        <translation> Eine Kopie der Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source><byte value="xd"/>The settings read before this error are used; the settings file was copied to %1.</source>
        <translation><byte value="xd"/>Die vor diesem Fehler gelesenen Einstellungen werden verwendet; die Einstellungsdatei wurde nach %1 kopiert.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Another copy of Velmora is running.</source>
        <translation>Eine andere Instanz von Velmora läuft bereits.</translation>
    </message>
</context>
<context>
    <name>TAccountForm</name>
    <message>
        <source>Account Properties</source>
        <translation>Kontoeigenschaften</translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation>&amp;speichern</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Passwort speichern</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>For the OAuth2 sign-in: the command that prints an access token for this account</source>
        <translation>Für die OAuth2-Anmeldung: der Befehl, der ein Zugriffstoken für dieses Konto ausgibt</translation>
    </message>
    <message>
        <source>OAuth2 only</source>
        <translation>nur OAuth2</translation>
    </message>
    <message>
        <source>&amp;Launch Program</source>
        <translation>Programm aus&amp;führen</translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation>E-Mail-Programm</translation>
    </message>
    <message>
        <source>Account &amp;Name</source>
        <translation>Konto&amp;name</translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation>&amp;Benutzerkennung</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>Pass&amp;wort</translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation>POP-Ser&amp;ver</translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation>Sicherh&amp;eit</translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation>Anmeld&amp;ung</translation>
    </message>
    <message>
        <source>To&amp;ken command</source>
        <translation>To&amp;ken-Befehl</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>You need to configure at leased one Email program first before you can enable this option.</source>
        <translation>Sie müssen zuerst mindestens ein E-Mail-Programm einrichten, bevor Sie diese Option einschalten können.</translation>
    </message>
    <message>
        <source>Token command cannot be empty for the OAuth2 sign-in.</source>
        <translation>Der Token-Befehl darf für die OAuth2-Anmeldung nicht leer sein.</translation>
    </message>
    <message>
        <source>Account name cannot be empty.</source>
        <translation>Der Kontoname darf nicht leer sein.</translation>
    </message>
    <message>
        <source>User ID cannot be empty.</source>
        <translation>Die Benutzerkennung darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Pop server cannot be empty.</source>
        <translation>Der POP-Server darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Port cannot be empty.</source>
        <translation>Der Port darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>How the mailbox is read: POP3, or IMAP (marked mails are moved to the server&apos;s trash folder)</source>
        <translation>Wie das Postfach gelesen wird: POP3 oder IMAP (markierte Mails werden in den Papierkorb des Servers verschoben)</translation>
    </message>
    <message>
        <source>Read mail &amp;with</source>
        <translation>Mails lesen &amp;mit</translation>
    </message>
    <message>
        <source>IMAP</source>
        <translation>IMAP</translation>
    </message>
    <message>
        <source>POP3</source>
        <translation>POP3</translation>
    </message>
    <message>
        <source>IMAP Se&amp;rver</source>
        <translation>IMAP-Ser&amp;ver</translation>
    </message>
    <message>
        <source>Your email server. For example, imap.example.net.</source>
        <translation>Ihr Mailserver, zum Beispiel imap.example.net.</translation>
    </message>
    <message>
        <source>Your email server. For example, pop.example.net.</source>
        <translation>Ihr Mailserver, zum Beispiel pop.example.net.</translation>
    </message>
    <message>
        <source>Default port is 993 (SSL/TLS); 143 is for STARTTLS or no encryption.  Change only when instructed by your ISP.</source>
        <translation>Der Standardport ist 993 (SSL/TLS); 143 gilt für STARTTLS oder ohne Verschlüsselung.  Ändern Sie ihn nur auf Anweisung Ihres Anbieters.</translation>
    </message>
    <message>
        <source>Default port is 995 (SSL/TLS); 110 is for STARTTLS or no encryption.  Change only when instructed by your ISP.</source>
        <translation>Der Standardport ist 995 (SSL/TLS); 110 gilt für STARTTLS oder ohne Verschlüsselung.  Ändern Sie ihn nur auf Anweisung Ihres Anbieters.</translation>
    </message>
    <message>
        <source>How the connection to the server is protected. SSL/TLS uses port 993 unless your ISP says otherwise.</source>
        <translation>Wie die Verbindung zum Server geschützt ist. SSL/TLS nutzt Port 993, wenn Ihr Anbieter nichts anderes sagt.</translation>
    </message>
    <message>
        <source>How the connection to the server is protected. SSL/TLS uses port 995 unless your ISP says otherwise.</source>
        <translation>Wie die Verbindung zum Server geschützt ist. SSL/TLS nutzt Port 995, wenn Ihr Anbieter nichts anderes sagt.</translation>
    </message>
    <message>
        <source>IMAP server cannot be empty.</source>
        <translation>Der IMAP-Server darf nicht leer sein.</translation>
    </message>
    <message>
        <source>&amp;Delete for good</source>
        <translation>End&amp;gültig löschen</translation>
    </message>
    <message>
        <source>Marked mails are deleted on the server at once instead of being moved to its trash folder. Only a server that can remove exactly the marked mails (UIDPLUS) does this; with any other you are asked whether to move them to the trash instead.</source>
        <translation>Markierte Mails werden sofort auf dem Server gelöscht, statt in seinen Papierkorb verschoben zu werden. Das tut nur ein Server, der genau die markierten Mails entfernen kann (UIDPLUS); bei jedem anderen werden Sie gefragt, ob sie stattdessen in den Papierkorb sollen.</translation>
    </message>
    <message>
        <source>INBOX</source>
        <translation>INBOX</translation>
    </message>
    <message>
        <source>The folder on the server whose mails are checked; empty for INBOX. Name a subfolder with the server&apos;s separator, for example Archive/2026 or Archive.2026.</source>
        <translation>Der Ordner auf dem Server, dessen Mails geprüft werden; leer für INBOX. Einen Unterordner mit dem Trennzeichen des Servers angeben, zum Beispiel Archiv/2026 oder Archiv.2026.</translation>
    </message>
    <message>
        <source>Folder to c&amp;heck</source>
        <translation>&amp;Zu prüfender Ordner</translation>
    </message>
</context>
<context>
    <name>TExTableForm</name>
    <message>
        <source>Program Properties</source>
        <translation>Programmeigenschaften</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>B&amp;eschreibung</translation>
    </message>
    <message>
        <source>&amp;Target:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>&amp;Start in:</source>
        <translation>&amp;Starten in:</translation>
    </message>
    <message>
        <source>&amp;Run:</source>
        <translation>&amp;Ausführen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Program name cannot be empty.</source>
        <translation>Der Programmname darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Target cannot be empty.</source>
        <translation>Das Ziel darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Choose the e-mail program</source>
        <translation>E-Mail-Programm wählen</translation>
    </message>
    <message>
        <source>Programs|*|All Files (*.*)|*.*</source>
        <translation>Programme|*|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Normal Window</source>
        <translation>Normales Fenster</translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation>Maximiert</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimiert</translation>
    </message>
</context>
<context>
    <name>TPassForm</name>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Enter your password here, check save so that you don&apos;t have to key in again next time.</source>
        <translation>Geben Sie hier Ihr Passwort ein; wählen Sie „Speichern“, damit Sie es nächstes Mal nicht erneut eintippen müssen.</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TStatusForm</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TTraceForm</name>
    <message>
        <source>The trace log %1 could not be written: %2.</source>
        <translation>Das Protokoll %1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Trace Form</source>
        <translation>Protokoll</translation>
    </message>
</context>
<context>
    <name>TmailListForm</name>
    <message>
        <source>Sender, subject or reason</source>
        <translation>Absender, Betreff oder Grund</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Left and Right choose a column, Space sorts by it, again for the other direction.</source>
        <translation>Links und Rechts wählen eine Spalte, die Leertaste sortiert danach, erneut für die andere Richtung.</translation>
    </message>
    <message>
        <source>Mails</source>
        <translation>Mails</translation>
    </message>
    <message>
        <source>Checked mails are marked for deletion. Space marks or unmarks, Enter opens the viewer, the Menu key opens more commands.</source>
        <translation>Angehakte Mails sind zum Löschen markiert. Die Leertaste markiert oder hebt die Markierung auf, Eingabe öffnet die Ansicht, die Menütaste öffnet weitere Befehle.</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Sort &amp;by</source>
        <translation>Sortieren &amp;nach</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Markierungen</translation>
    </message>
    <message numerus="yes">
        <source>%n of the selected mails are hidden by the filter; Next deletes them too.</source>
        <translation>
            <numerusform>%n der ausgewählten Mails ist vom Filter verborgen; „Weiter“ löscht sie auch.</numerusform>
            <numerusform>%n der ausgewählten Mails sind vom Filter verborgen; „Weiter“ löscht sie auch.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 von %2 angezeigt</translation>
    </message>
    <message>
        <source>Always keep mails from %1</source>
        <translation>Mails von %1 immer behalten</translation>
    </message>
    <message>
        <source>Always mark mails from %1</source>
        <translation>Mails von %1 immer markieren</translation>
    </message>
    <message numerus="yes">
        <source>%n of them are hidden by the filter and will be deleted as well.</source>
        <translation>
            <numerusform>%n davon ist vom Filter verborgen und wird ebenfalls gelöscht.</numerusform>
            <numerusform>%n davon sind vom Filter verborgen und werden ebenfalls gelöscht.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mailbox has %1.  You&apos;ve selected %2 out of %n mail(s) for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</source>
        <translation>
            <numerusform>Das Postfach enthält %1.  Sie haben %2 von %n Mail zum Löschen ausgewählt.  Doppelklicken Sie auf einen Eintrag für eine Vorschau oder klicken Sie rechts für weitere Möglichkeiten. Klicken Sie auf „Weiter“, um mit dem Löschen fortzufahren.</numerusform>
            <numerusform>Das Postfach enthält %1.  Sie haben %2 von %n Mails zum Löschen ausgewählt.  Doppelklicken Sie auf einen Eintrag für eine Vorschau oder klicken Sie rechts für weitere Möglichkeiten. Klicken Sie auf „Weiter“, um mit dem Löschen fortzufahren.</numerusform>
        </translation>
    </message>
    <message>
        <source>  The rules marked %1 of them.</source>
        <translation>  Die Regeln haben %1 davon markiert.</translation>
    </message>
    <message>
        <source>Always &amp;keep mails from this sender</source>
        <translation>Mails von diesem Absender immer &amp;behalten</translation>
    </message>
    <message>
        <source>Always &amp;mark mails from this sender</source>
        <translation>Mails von diesem Absender immer &amp;markieren</translation>
    </message>
    <message>
        <source>Show the &amp;Reason column</source>
        <translation>Spalte „&amp;Grund“ zeigen</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n mails for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</source>
        <translation>
            <numerusform>Sie haben %n Mail zum Löschen ausgewählt.  Wirklich fortfahren? Klicken Sie auf „Ja“, um die Mail zu löschen.</numerusform>
            <numerusform>Sie haben %n Mails zum Löschen ausgewählt.  Wirklich fortfahren? Klicken Sie auf „Ja“, um die Mails zu löschen.</numerusform>
        </translation>
    </message>
    <message>
        <source>No mail selected.  Click Yes to proceed, or No to go back to select mails.</source>
        <translation>Keine Mail ausgewählt.  Klicken Sie auf „Ja“, um fortzufahren, oder auf „Nein“, um zurückzugehen und Mails auszuwählen.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.</source>
        <translation>Wollen Sie den Assistenten wirklich abbrechen?  Beim Abbrechen wird keine Mail gelöscht.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Retrieve first 100 lines</source>
        <translation>Die ersten 100 Zeilen ab&amp;rufen</translation>
    </message>
    <message>
        <source>Retrieve &amp;Entire message</source>
        <translation>&amp;Ganze Nachricht abrufen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation>Alle a&amp;bwählen</translation>
    </message>
    <message>
        <source>&amp;Invert </source>
        <translation>&amp;Umkehren </translation>
    </message>
    <message>
        <source>Extended Select</source>
        <translation>Erweiterte Auswahl</translation>
    </message>
    <message>
        <source>Select Mails</source>
        <translation>Mails auswählen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Next &gt; </source>
        <translation>&amp;Weiter &gt; </translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <comment>undo the step named %1</comment>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>Re&amp;do %1</source>
        <comment>redo the step named %1</comment>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
</context>
<context>
    <name>TmailPropertyForm</name>
    <message>
        <source>[The header of this mail could not be read: no empty line follows it. The whole mail is shown as its text.]</source>
        <translation>[Der Kopf dieser Mail konnte nicht gelesen werden: Ihm folgt keine Leerzeile. Die ganze Mail wird als ihr Text gezeigt.]</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Urgency</source>
        <translation>Dringlichkeit</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>&amp;Attachments:</source>
        <translation>An&amp;hänge:</translation>
    </message>
    <message>
        <source>Sa&amp;ve ...</source>
        <translation>Spei&amp;chern ...</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>Anhang speichern</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation>Anhang öffnen</translation>
    </message>
    <message>
        <source>&amp;Fetch whole mail</source>
        <translation>Ganze Mail ab&amp;rufen</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Größe: %1</translation>
    </message>
    <message>
        <source>Urgency: urgent</source>
        <translation>Dringlichkeit: dringend</translation>
    </message>
    <message>
        <source>Urgency: normal</source>
        <translation>Dringlichkeit: normal</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>not fetched</source>
        <translation>nicht abgerufen</translation>
    </message>
    <message>
        <source>%1
%2, only the first %3 fetched</source>
        <translation>%1
%2, nur die ersten %3 abgerufen</translation>
    </message>
    <message>
        <source>%1
%2, %3</source>
        <translation>%1
%2, %3</translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet.</source>
        <translation>Von dieser Mail wurden nur die ersten Zeilen abgerufen, daher ist ein als „nicht abgerufen“ gekennzeichneter Anhang noch nicht vollständig.</translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation>Von dieser Mail wurden nur die ersten Zeilen abgerufen, daher ist ein als „nicht abgerufen“ gekennzeichneter Anhang noch nicht vollständig. „Ganze Nachricht abrufen“ im Menü der Liste ruft die ganze Mail ab.</translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation>Dieser Anhang wurde nicht vollständig abgerufen. „Ganze Nachricht abrufen“ im Menü der Liste ruft die ganze Mail ab.</translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. Fetch the whole mail now?</source>
        <translation>Dieser Anhang wurde nicht vollständig abgerufen. Die ganze Mail jetzt abrufen?</translation>
    </message>
    <message>
        <source>Unable to save to %1. (Reason: %2)</source>
        <translation>Speichern nach %1 nicht möglich. (Grund: %2)</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Anhang speichern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a program or script. Opened, it may run on this computer with your rights. Open it only if you trust the sender. Open it?</source>
        <translation>„%1“ ist ein Programm oder Skript. Geöffnet kann es auf diesem Computer mit Ihren Rechten laufen. Öffnen Sie es nur, wenn Sie dem Absender vertrauen. Öffnen?</translation>
    </message>
    <message>
        <source>Unable to make a folder for the attachment in %1.</source>
        <translation>In %1 kann kein Ordner für den Anhang angelegt werden.</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. It has been saved as %2.</source>
        <translation>Kein Programm auf diesem Computer öffnet %1. Der Anhang wurde als %2 gespeichert.</translation>
    </message>
    <message>
        <source>Mail (*.eml)|*.eml|Text (*.txt)|*.txt</source>
        <translation>Mail (*.eml)|*.eml|Text (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>[Only the first lines of this mail have been fetched: the rest of its text and any further attachments are not shown. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.]</source>
        <translation>[Von dieser Mail wurden nur die ersten Zeilen abgerufen: Der Rest ihres Textes und weitere Anhänge werden nicht gezeigt. „Ganze Nachricht abrufen“ im Menü der Liste ruft die ganze Mail ab.]</translation>
    </message>
    <message>
        <source>[Nothing of this mail has been fetched yet, only its size. &quot;Preview&quot; after &quot;Retrieve first 100 lines&quot; or &quot;Retrieve Entire message&quot; in the list&apos;s menu shows it.]</source>
        <translation>[Von dieser Mail wurde bisher nichts abgerufen, nur ihre Größe. „Vorschau“ nach „Die ersten 100 Zeilen abrufen“ oder „Ganze Nachricht abrufen“ im Menü der Liste zeigt sie.]</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Bcc:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Betreff:</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*</source>
        <translation>Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.<byte value="xd"/>Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Unable to save the mail to %1. (Reason: %2)</source>
        <translation>Die Mail kann nicht nach %1 gespeichert werden. (Grund: %2)</translation>
    </message>
    <message>
        <source>[Shortened: the first %1 of %2 bytes are shown.</source>
        <translation>[Gekürzt: Die ersten %1 von %2 Bytes werden gezeigt.</translation>
    </message>
    <message>
        <source> &quot;Save As ...&quot; saves the whole text.]</source>
        <translation> „Speichern unter ...“ speichert den ganzen Text.]</translation>
    </message>
    <message>
        <source>Mail Properties</source>
        <translation>Mail-Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Allgemein</translation>
    </message>
    <message>
        <source>S&amp;ource</source>
        <translation>&amp;Quelltext</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Bcc</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>Mail text</source>
        <translation>Text der Mail</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Below shows the actual mail content received from the sender.</source>
        <translation>Unten steht der Inhalt der Mail, wie er vom Absender kam.</translation>
    </message>
    <message>
        <source>Mail source</source>
        <translation>Quelltext der Mail</translation>
    </message>
    <message>
        <source>&amp;Save As ...</source>
        <translation>&amp;Speichern unter ...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Urgent!</source>
        <translation>Dringend!</translation>
    </message>
    <message>
        <source>[Unknown character set &quot;%1&quot;: the text is shown as UTF-8 or Windows-1252.]</source>
        <translation>[Unbekannter Zeichensatz „%1“: Der Text wird als UTF-8 oder Windows-1252 gezeigt.]</translation>
    </message>
    <message>
        <source>[This mail has more parts or deeper nesting than are shown here.]</source>
        <translation>[Diese Mail hat mehr Teile oder eine tiefere Verschachtelung, als hier gezeigt werden.]</translation>
    </message>
</context>
<context>
    <name>TmainForm</name>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation>&amp;Zuletzt entfernt...</translation>
    </message>
    <message numerus="yes">
        <source>Copies of %n mail(s) were kept in %1. Recently Removed shows them.</source>
        <translation>
            <numerusform>Eine Kopie von %n Mail wurde in %1 aufbewahrt. „Zuletzt entfernt“ zeigt sie.</numerusform>
            <numerusform>Kopien von %n Mails wurden in %1 aufbewahrt. „Zuletzt entfernt“ zeigt sie.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Options ...</source>
        <translation>Optionen ...</translation>
    </message>
    <message>
        <source>Keeps your mailbox tidy before your mail program opens it.</source>
        <translation>Hält Ihr Postfach in Ordnung, bevor Ihr Mailprogramm es öffnet.</translation>
    </message>
    <message>
        <source>I want to change existing &amp;settings</source>
        <translation>Ich möchte bestehende &amp;Einstellungen ändern</translation>
    </message>
    <message>
        <source>I want to go to &amp;Finish Screen without checking mails</source>
        <translation>Ich möchte ohne Mailprüfung zur Abschluss&amp;seite</translation>
    </message>
    <message>
        <source>I want to &amp;retreive mail headers using below account</source>
        <translation>Ich möchte die Mail-&amp;Köpfe mit dem Konto unten abrufen</translation>
    </message>
    <message>
        <source>&amp;Just check the size, don&apos;t down load headers</source>
        <translation>Nur die &amp;Größe prüfen, keine Köpfe herunterladen</translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation>K&amp;onto:</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation>O&amp;ptionen ...</translation>
    </message>
    <message>
        <source>No account at hand, or first a look? The demo runs Velmora on a mailbox of sample mails on this computer; nothing of yours is touched.</source>
        <translation>Kein Konto zur Hand, oder erst einmal schauen? Die Demo führt Velmora mit einem Postfach voller Beispielmails auf diesem Computer vor; nichts von Ihnen wird angetastet.</translation>
    </message>
    <message>
        <source>Try the &amp;demo</source>
        <translation>&amp;Demo ausprobieren</translation>
    </message>
    <message>
        <source>Enter your account information here.   For more options, click the &quot;Advance&quot; button.</source>
        <translation>Geben Sie hier Ihre Kontodaten ein.   Für weitere Optionen klicken Sie auf „Erweitert“.</translation>
    </message>
    <message>
        <source> Default Account </source>
        <translation> Standardkonto </translation>
    </message>
    <message>
        <source>Also call account.  It is usually the first part of your email address. For example, jane for jane@example.net.</source>
        <translation>Auch Konto genannt.  Meist der erste Teil Ihrer E-Mail-Adresse, zum Beispiel erika für erika@example.net.</translation>
    </message>
    <message>
        <source>Enter your password here</source>
        <translation>Geben Sie hier Ihr Passwort ein</translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation>&amp;speichern</translation>
    </message>
    <message>
        <source>Allows you to save your password</source>
        <translation>Erlaubt Ihnen, Ihr Passwort zu speichern</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Passwort speichern</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>How Velmora proves who you are. Automatic takes the strongest method your server offers.</source>
        <translation>Wie Velmora nachweist, wer Sie sind. „Automatisch“ nimmt das stärkste Verfahren, das Ihr Server anbietet.</translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation>&amp;Benutzerkennung</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation>POP-Se&amp;rver</translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation>P&amp;ort</translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation>S&amp;icherheit</translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation>Anme&amp;ldung</translation>
    </message>
    <message>
        <source>&amp;Advance ...</source>
        <translation>&amp;Erweitert ...</translation>
    </message>
    <message>
        <source>Thanks for using Velmora</source>
        <translation>Danke, dass Sie Velmora benutzen</translation>
    </message>
    <message>
        <source>&amp;Launch my favorite Email Client upon exit</source>
        <translation>Beim Beenden mein bevorzugtes E-Mail-Programm &amp;starten</translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation>E-Mail-Programm</translation>
    </message>
    <message>
        <source>Velmora 2.4 </source>
        <translation>Velmora 2.4 </translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Restart</source>
        <translation>&amp;Neu beginnen</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Wollen Sie wirklich abbrechen?</translation>
    </message>
    <message>
        <source>The demo could not be started: %1</source>
        <translation>Die Demo konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed since you trusted it, and the new one could not be verified: </source>
        <translation>Das Zertifikat von %1 hat sich geändert, seit Sie ihm vertraut haben, und das neue konnte nicht überprüft werden: </translation>
    </message>
    <message>
        <source>Newer versions of Velmora are published on its home page:<byte value="xd"/>https://velmora.example.org<byte value="xd"/>We would like to hear what you think of the program. Write to us at support@velmora.example.org.</source>
        <translation>Neue Versionen von Velmora erscheinen auf der Homepage:<byte value="xd"/>https://velmora.example.org<byte value="xd"/>Wir würden gern hören, was Sie von dem Programm halten. Schreiben Sie uns an support@velmora.example.org.</translation>
    </message>
    <message>
        <source>The connection has been aborted.  Your mailbox may not close properly.  It is advisable to end this program, wait for 10 min for the mail server to unlock the mailbox, before youtry again.</source>
        <translation>Die Verbindung wurde abgebrochen.  Ihr Postfach wird womöglich nicht sauber geschlossen.  Beenden Sie am besten dieses Programm und warten Sie 10 Minuten, bis der Mailserver das Postfach freigibt, bevor Sie es erneut versuchen.</translation>
    </message>
    <message>
        <source>You have to configure at your email program first before you can enable this option.</source>
        <translation>Sie müssen zuerst Ihr E-Mail-Programm einrichten, bevor Sie diese Option einschalten können.</translation>
    </message>
    <message>
        <source>No email program is selected, so none was started. Choose one below &quot;Launch my favorite Email Client upon exit&quot; next time.</source>
        <translation>Kein E-Mail-Programm ist ausgewählt, daher wurde keines gestartet. Wählen Sie nächstes Mal eines unter „Beim Beenden mein bevorzugtes E-Mail-Programm starten“.</translation>
    </message>
    <message numerus="yes">
        <source>The deletion was cancelled after %1 of %n mail(s).</source>
        <translation>
            <numerusform>Das Löschen wurde nach %1 von %n Mail abgebrochen.</numerusform>
            <numerusform>Das Löschen wurde nach %1 von %n Mails abgebrochen.</numerusform>
        </translation>
    </message>
    <message>
        <source>You don&apos;t have any new mail.</source>
        <translation>Sie haben keine neue Mail.</translation>
    </message>
    <message>
        <source>You did not delete any mail.</source>
        <translation>Sie haben keine Mail gelöscht.</translation>
    </message>
    <message numerus="yes">
        <source>You have successfully deleted %n mail(s).</source>
        <translation>
            <numerusform>Sie haben erfolgreich %n Mail gelöscht.</numerusform>
            <numerusform>Sie haben erfolgreich %n Mails gelöscht.</numerusform>
        </translation>
    </message>
    <message>
        <source>Mails from %1 stay unmarked: the friend entry %2 covers them, and friends are never marked.</source>
        <translation>Mails von %1 bleiben unmarkiert: Der Freundeseintrag %2 deckt sie ab, und Freunde werden nie markiert.</translation>
    </message>
    <message>
        <source>Welcome to Velmora! This wizard will help you delete mails from the server.  Since it is your first time, you need to setup your email account. </source>
        <translation>Willkommen bei Velmora! Dieser Assistent hilft Ihnen, Mails auf dem Server zu löschen.  Da Sie ihn zum ersten Mal benutzen, richten Sie zuerst Ihr E-Mail-Konto ein. </translation>
    </message>
    <message>
        <source>Welcome back to Velmora!  Please connect to your Internet Service Provider before continue. </source>
        <translation>Willkommen zurück bei Velmora!  Bitte verbinden Sie sich mit Ihrem Internetanbieter, bevor Sie fortfahren. </translation>
    </message>
    <message>
        <source>Please complete all information before you continue. These include user id, pop server and port number.</source>
        <translation>Bitte füllen Sie alle Angaben aus, bevor Sie fortfahren. Dazu gehören Benutzerkennung, POP-Server und Portnummer.</translation>
    </message>
    <message>
        <source>Sorry, I am not able to initialize Windows networking Please make sure you have TCP/IP protocol installed on your system.</source>
        <translation>Leider kann ich das Windows-Netzwerk nicht einrichten. Bitte stellen Sie sicher, dass das TCP/IP-Protokoll auf Ihrem System installiert ist.</translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Continue?</source>
        <translation>Die Verbindung zu %1 ist nicht verschlüsselt: Ihr Passwort würde als Klartext gesendet. Fortfahren?</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified: </source>
        <translation>Das Zertifikat von %1 konnte nicht überprüft werden: </translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>SHA-256 fingerprint:<byte value="xd"/></source>
        <translation><byte value="xd"/><byte value="xd"/>SHA-256-Fingerabdruck:<byte value="xd"/></translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Only trust it if you have checked this fingerprint with your ISP. Do you want to trust this certificate for %1 from now on?</source>
        <translation><byte value="xd"/><byte value="xd"/>Vertrauen Sie ihm nur, wenn Sie diesen Fingerabdruck mit Ihrem Anbieter abgeglichen haben. Wollen Sie diesem Zertifikat für %1 ab jetzt vertrauen?</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>How the mailbox is read: POP3, or IMAP (marked mails are moved to the server&apos;s trash folder)</source>
        <translation>Wie das Postfach gelesen wird: POP3 oder IMAP (markierte Mails werden in den Papierkorb des Servers verschoben)</translation>
    </message>
    <message>
        <source>Read mail &amp;with</source>
        <translation>Mails lesen &amp;mit</translation>
    </message>
    <message>
        <source>The connection has been aborted.  You can check the mailbox again at once: an IMAP server does not keep it locked.</source>
        <translation>Die Verbindung wurde abgebrochen.  Sie können das Postfach sofort wieder prüfen: Ein IMAP-Server hält es nicht gesperrt.</translation>
    </message>
    <message>
        <source>%1 cannot delete mails for good safely: it does not offer UIDPLUS, and a plain EXPUNGE would also remove the mails another program marked as deleted. Move the marked mails to the trash folder instead?</source>
        <translation>%1 kann Mails nicht sicher endgültig löschen: Er bietet kein UIDPLUS an, und ein einfaches EXPUNGE würde auch die Mails entfernen, die ein anderes Programm als gelöscht markiert hat. Die markierten Mails stattdessen in den Papierkorb verschieben?</translation>
    </message>
</context>
<context>
    <name>ToptionForm</name>
    <message>
        <source>Advance Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Acco&amp;unts</source>
        <translation>&amp;Konten</translation>
    </message>
    <message>
        <source>Default account</source>
        <translation>Standardkonto</translation>
    </message>
    <message>
        <source>&amp;Default Account: </source>
        <translation>&amp;Standardkonto: </translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>E&amp;igenschaften</translation>
    </message>
    <message>
        <source>De&amp;scription</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>Pro&amp;grams</source>
        <translation>Pro&amp;gramme</translation>
    </message>
    <message>
        <source>E-mail programs</source>
        <translation>E-Mail-Programme</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>De&amp;tails</translation>
    </message>
    <message>
        <source>Mail programs on this computer</source>
        <translation>Mailprogramme auf diesem Computer</translation>
    </message>
    <message>
        <source>Found on this computer:</source>
        <translation>Auf diesem Computer gefunden:</translation>
    </message>
    <message>
        <source>A&amp;dd this program</source>
        <translation>Dieses Programm hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Ot&amp;hers</source>
        <translation>&amp;Weitere</translation>
    </message>
    <message>
        <source>Check &amp;Mail Immediately on Startup</source>
        <translation>Beim Start sofort Mails &amp;prüfen</translation>
    </message>
    <message>
        <source>Enable &amp;tracing to velmora.log</source>
        <translation>Pro&amp;tokoll in velmora.log schreiben</translation>
    </message>
    <message>
        <source>Default no of &amp;lines to download for preview:</source>
        <translation>Standardanzahl der &amp;Zeilen für die Vorschau:</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>höchstens</translation>
    </message>
    <message>
        <source>line(s)</source>
        <translation>Zeile(n)</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>&amp;Wait for a server that sends nothing at most</source>
        <translation>Auf einen Server, der &amp;nichts sendet, höchstens warten</translation>
    </message>
    <message>
        <source>Start Velmora in the &amp;background when I log in</source>
        <translation>Velmora beim Anmelden im &amp;Hintergrund starten</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Freunde</translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation>Gesperrte Absender</translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation>Eigene Regeln</translation>
    </message>
    <message>
        <source>Lowest X-Spam-Score</source>
        <translation>Niedrigster X-Spam-Score</translation>
    </message>
    <message>
        <source>Lowest X-Rspamd-Score</source>
        <translation>Niedrigster X-Rspamd-Score</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regeln</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>This tab lets you configure multiple email accounts.</source>
        <translation>Auf dieser Seite richten Sie mehrere E-Mail-Konten ein.</translation>
    </message>
    <message>
        <source>This tab lets you configure your email clients for auto-launching.</source>
        <translation>Auf dieser Seite richten Sie Ihre E-Mail-Programme zum automatischen Start ein.</translation>
    </message>
    <message>
        <source>This tab lets change other advance settings.</source>
        <translation>Auf dieser Seite ändern Sie weitere erweiterte Einstellungen.</translation>
    </message>
    <message>
        <source>No account selected.</source>
        <translation>Kein Konto ausgewählt.</translation>
    </message>
    <message>
        <source>Sorry, you should leave at least one account.</source>
        <translation>Sie sollten mindestens ein Konto behalten.</translation>
    </message>
    <message>
        <source>Are you sure to delete selected account(s)?</source>
        <translation>Ausgewählte Konten wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure to delete selected entry or entries?</source>
        <translation>Ausgewählte Einträge wirklich löschen?</translation>
    </message>
    <message>
        <source>Please enter a valid number for preview lines.</source>
        <translation>Bitte geben Sie eine gültige Zahl von Vorschauzeilen ein.</translation>
    </message>
    <message>
        <source>Target = %1, working dirctory = %2</source>
        <translation>Ziel = %1, Arbeitsordner = %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is currently being referenced by at leased one account, ie. %2. Deleting this entry will also remove the reference.  Continue?</source>
        <translation>„%1“ wird von mindestens einem Konto verwendet, nämlich %2. Wenn Sie diesen Eintrag löschen, wird auch dieser Verweis entfernt.  Fortfahren?</translation>
    </message>
    <message>
        <source>Account for %1 connecting to %2 at port %3 (%4, %5, sign-in: %6)</source>
        <translation>Konto für %1, verbindet sich mit %2 an Port %3 (%4, %5, Anmeldung: %6)</translation>
    </message>
    <message>
        <source>The desktop&apos;s language</source>
        <translation>Die Sprache des Desktops</translation>
    </message>
    <message>
        <source>La&amp;nguage (from the next start):</source>
        <translation>&amp;Sprache (ab dem nächsten Start):</translation>
    </message>
    <message>
        <source>Checks the folder %1.</source>
        <translation>Prüft den Ordner %1.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Check Now</source>
        <translation>Jetzt &amp;prüfen</translation>
    </message>
    <message>
        <source>&amp;Review %1 (%2 new)</source>
        <translation>%1 an&amp;sehen (%2 neu)</translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation>&amp;Optionen ...</translation>
    </message>
    <message>
        <source>Res&amp;ume Checks</source>
        <translation>Prüfungen &amp;fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Pause Checks for an Hour</source>
        <translation>Prüfungen eine Stunde &amp;anhalten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
</TS>
