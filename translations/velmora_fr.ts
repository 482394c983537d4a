<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Accessibility</name>
    <message>
        <source>Tabs</source>
        <translation>Onglets</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Cannot remove %1.</source>
        <translation>Impossible de supprimer %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>BackgroundCheckPanel</name>
    <message>
        <source>Check in the &amp;background</source>
        <translation>&amp;Vérifier en arrière-plan</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Check every</source>
        <translation>Vérifier toutes les</translation>
    </message>
    <message>
        <source>e&amp;very</source>
        <translation>toute&amp;s les</translation>
    </message>
    <message>
        <source>Not checked in the background: no password is saved.</source>
        <translation>Pas de vérification en arrière-plan : aucun mot de passe n’est enregistré.</translation>
    </message>
</context>
<context>
    <name>BackgroundWatch</name>
    <message>
        <source>New mail</source>
        <translation>Nouveau courriel</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Consulter</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>%1: the server refused the password. Background checks of this account stop until you type it again.</source>
        <translation>%1 : le serveur a refusé le mot de passe. Les vérifications en arrière-plan de ce compte s’arrêtent jusqu’à ce que vous le saisissiez à nouveau.</translation>
    </message>
    <message>
        <source>%1: the check needs your answer (a certificate or sending the password unencrypted). Open Velmora to answer it.</source>
        <translation>%1 : la vérification attend votre réponse (un certificat ou l’envoi du mot de passe non chiffré). Ouvrez Velmora pour répondre.</translation>
    </message>
    <message>
        <source>Velmora could not check your mail</source>
        <translation>Velmora n’a pas pu vérifier vos courriels</translation>
    </message>
    <message>
        <source>Open Velmora</source>
        <translation>Ouvrir Velmora</translation>
    </message>
    <message>
        <source>1 account</source>
        <translation>1 compte</translation>
    </message>
    <message>
        <source>%1 accounts</source>
        <translation>%1 comptes</translation>
    </message>
    <message>
        <source>1 new mail</source>
        <translation>1 nouveau courriel</translation>
    </message>
    <message>
        <source>%1 new mails</source>
        <translation>%1 nouveaux courriels</translation>
    </message>
    <message>
        <source>last check %1</source>
        <translation>dernière vérification %1</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>en pause</translation>
    </message>
    <message>
        <source>%1: 1 new mail</source>
        <translation>%1 : 1 nouveau courriel</translation>
    </message>
    <message>
        <source>%1: %2 new mails</source>
        <translation>%1 : %2 nouveaux courriels</translation>
    </message>
    <message>
        <source>%1, %2 marked by your rules</source>
        <translation>%1, %2 marqués par vos règles</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>Password for %1 at %2: </source>
        <translation>Mot de passe de %1 sur %2 : </translation>
    </message>
    <message>
        <source>The password for %1 would cross the network unencrypted, and you have not agreed to that yet.</source>
        <translation>Le mot de passe de %1 passerait en clair sur le réseau, et vous ne l’avez pas encore accepté.</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified.</source>
        <translation>Le certificat de %1 n’a pas pu être vérifié.</translation>
    </message>
    <message>
        <source>marked</source>
        <translation>marqué</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>conservé</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2) : %3</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Unique id</source>
        <translation>Identifiant unique</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Raison</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>impossible de lire les réglages : %1</translation>
    </message>
    <message>
        <source>there is no account named &apos;%1&apos;</source>
        <translation>il n’existe aucun compte nommé « %1 »</translation>
    </message>
    <message>
        <source>no account has a saved password; name one with --account to type its password</source>
        <translation>aucun compte n’a de mot de passe enregistré ; nommez-en un avec --account pour saisir son mot de passe</translation>
    </message>
    <message>
        <source>%1: a password is needed and none is saved; run velmora once to save it, or run this on a terminal to type it</source>
        <translation>%1 : un mot de passe est nécessaire et aucun n’est enregistré ; lancez velmora une fois pour l’enregistrer, ou exécutez ceci dans un terminal pour le saisir</translation>
    </message>
    <message>
        <source>%1: %2 Run velmora once and check this account to answer that question; later checks need no answer.</source>
        <translation>%1 : %2 Lancez velmora une fois et vérifiez ce compte pour répondre à cette question ; les vérifications suivantes n’en auront pas besoin.</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s)</source>
        <translation>
            <numerusform>%n courriel</numerusform>
            <numerusform>%n courriels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message>
        <source>velmora: cannot read the settings: %1
</source>
        <translation>velmora : impossible de lire les réglages : %1
</translation>
    </message>
    <message>
        <source>velmora: there is no account named &apos;%1&apos;
</source>
        <translation>velmora : il n’existe aucun compte nommé « %1 »
</translation>
    </message>
    <message>
        <source>velmora: no account is set up yet
</source>
        <translation>velmora : aucun compte n’est encore configuré
</translation>
    </message>
    <message>
        <source>velmora: --clean deletes only with a kept copy of each mail, and &quot;Keep a copy of deleted mails&quot; is off in the options
</source>
        <translation>velmora : --clean ne supprime qu’en gardant une copie de chaque courriel, et « Garder une copie des courriels supprimés » est désactivé dans les options
</translation>
    </message>
    <message>
        <source>velmora: account &apos;%1&apos; has no saved password; check it once in the window and save the password
</source>
        <translation>velmora : le compte « %1 » n’a pas de mot de passe enregistré ; vérifiez-le une fois dans la fenêtre et enregistrez le mot de passe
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
        <translation>supprimerait</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>suppression</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) would be removed; nothing was deleted.
</source>
        <translation>
            <numerusform>%n courriel serait supprimé ; rien n’a été effacé.
</numerusform>
            <numerusform>%n courriels seraient supprimés ; rien n’a été effacé.
</numerusform>
        </translation>
    </message>
    <message>
        <source>No mail is marked by the rules.
</source>
        <translation>Aucun courriel n’est marqué par les règles.
</translation>
    </message>
    <message numerus="yes">
        <source>%n mail(s) removed</source>
        <translation>
            <numerusform>%n courriel supprimé</numerusform>
            <numerusform>%n courriels supprimés</numerusform>
        </translation>
    </message>
    <message>
        <source>; copies kept in %1</source>
        <translation>; copies gardées dans %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Keep the settings and keys in DIR instead of the user&apos;s folders.</source>
        <translation>Garder les réglages et les clés dans DOSSIER au lieu des dossiers de l’utilisateur.</translation>
    </message>
    <message>
        <source>DIR</source>
        <comment>the value of --config-dir in the help</comment>
        <translation>DOSSIER</translation>
    </message>
    <message>
        <source>Start a private demo server with sample mails and check its mailbox (needs dovecot; nothing of yours is touched).</source>
        <translation>Démarrer un serveur de démonstration privé avec des courriels d’exemple et vérifier sa boîte (demande dovecot ; rien de ce qui est à vous n’est touché).</translation>
    </message>
    <message>
        <source>Delete the mails the rules mark, keeping a copy of each, without a window; print what was removed. Exit 0 done, 2 usage, 3 failed, 4 no saved password.</source>
        <translation>Supprimer sans fenêtre les courriels que les règles marquent, en gardant une copie de chacun ; afficher ce qui a été retiré. Sortie 0 fait, 2 erreur d’appel, 3 échec, 4 pas de mot de passe enregistré.</translation>
    </message>
    <message>
        <source>With --clean: the account NAME (default: the default account). With --check: check only the account NAME.</source>
        <translation>Avec --clean : le compte NOM (par défaut : le compte par défaut). Avec --check : vérifier seulement le compte NOM.</translation>
    </message>
    <message>
        <source>NAME</source>
        <comment>the value of --account in the help</comment>
        <translation>NOM</translation>
    </message>
    <message>
        <source>With --clean: print what would be removed and delete nothing.</source>
        <translation>Avec --clean : afficher ce qui serait retiré et ne rien supprimer.</translation>
    </message>
    <message>
        <source>Check the accounts that have a saved password (or the one --account names) without a window, print their mails and exit. Exit status: 0 checked, 2 usage error, 3 a check failed, 4 a password is needed.</source>
        <translation>Vérifier sans fenêtre les comptes qui ont un mot de passe enregistré (ou celui que --account nomme), afficher leurs courriels et quitter. Code de sortie : 0 vérifié, 2 erreur d’appel, 3 une vérification a échoué, 4 un mot de passe est nécessaire.</translation>
    </message>
    <message>
        <source>With --check: print JSON (version 1, see the manual page).</source>
        <translation>Avec --check : afficher du JSON (version 1, voir la page de manuel).</translation>
    </message>
    <message>
        <source>With --check: show each step on stderr.</source>
        <translation>Avec --check : montrer chaque étape sur stderr.</translation>
    </message>
    <message>
        <source>Start without the wizard and check the accounts that have &quot;Check in the background&quot; on; tell of new mail by notifications.</source>
        <translation>Démarrer sans l’assistant et vérifier les comptes où « Vérifier en arrière-plan » est activé ; signaler les nouveaux courriels par des notifications.</translation>
    </message>
    <message>
        <source>Speak the language CODE (de, en, fr) instead of the desktop&apos;s.</source>
        <translation>Parler la langue CODE (de, en, fr) au lieu de celle du bureau.</translation>
    </message>
    <message>
        <source>CODE</source>
        <comment>the value of --lang in the help</comment>
        <translation>CODE</translation>
    </message>
    <message>
        <source>Deletes unwanted mails on a POP3 server before your mail program downloads them.</source>
        <translation>Supprime les courriels indésirables sur un serveur POP3 avant que votre logiciel de messagerie ne les télécharge.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>--%1 needs --check</source>
        <translation>--%1 demande --check</translation>
    </message>
    <message>
        <source>--check excludes --background and --clean</source>
        <translation>--check exclut --background et --clean</translation>
    </message>
    <message>
        <source>--account and --dry-run go with --clean</source>
        <translation>--account et --dry-run vont avec --clean</translation>
    </message>
</context>
<context>
    <name>Demo</name>
    <message>
        <source>The demo needs packages that are not installed: %1.</source>
        <translation>La démo a besoin de paquets qui ne sont pas installés : %1.</translation>
    </message>
    <message>
        <source>The demo runs a private POP3 server (dovecot) on this computer only. Install what is missing with

    sudo apt install %1

and start the demo again.

Debian&apos;s dovecot package also starts a system mail server that listens on every network interface and accepts the logins of this computer&apos;s users. The demo does not need it; to turn it off:

    sudo systemctl disable --now dovecot.service dovecot.socket</source>
        <translation>La démo lance un serveur POP3 privé (dovecot) sur cet ordinateur uniquement. Installez ce qui manque avec

    sudo apt install %1

puis relancez la démo.

Le paquet dovecot de Debian démarre aussi un serveur de courrier pour tout le système, qui écoute sur chaque interface réseau et accepte les connexions des utilisateurs de cet ordinateur. La démo n’en a pas besoin ; pour le désactiver :

    sudo systemctl disable --now dovecot.service dovecot.socket</translation>
    </message>
    <message>
        <source>The demo is not installed.</source>
        <translation>La démo n’est pas installée.</translation>
    </message>
    <message>
        <source>Its scripts belong in /usr/share/velmora; reinstall the velmora package.</source>
        <translation>Ses scripts doivent se trouver dans /usr/share/velmora ; réinstallez le paquet velmora.</translation>
    </message>
    <message>
        <source>The demo could not start.</source>
        <translation>La démo n’a pas pu démarrer.</translation>
    </message>
    <message>
        <source>The reason:</source>
        <translation>La raison :</translation>
    </message>
    <message>
        <source>Velmora Demo</source>
        <translation>Démo de Velmora</translation>
    </message>
    <message>
        <source>cannot run %1</source>
        <translation>impossible d’exécuter %1</translation>
    </message>
</context>
<context>
    <name>DialogFrame</name>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Général</translation>
    </message>
    <message>
        <source>Det&amp;ails</source>
        <translation>&amp;Détails</translation>
    </message>
</context>
<context>
    <name>FindSettingsPanel</name>
    <message>
        <source>jane@example.net</source>
        <translation>jeanne@example.net</translation>
    </message>
    <message>
        <source>Your e-mail address: Find Settings looks up its server.</source>
        <translation>Votre adresse électronique : « Chercher les réglages » trouve son serveur.</translation>
    </message>
    <message>
        <source>E-&amp;mail address</source>
        <translation>Adresse &amp;électronique</translation>
    </message>
    <message>
        <source>&amp;Find Settings</source>
        <translation>C&amp;hercher les réglages</translation>
    </message>
    <message>
        <source>T&amp;est</source>
        <translation>&amp;Tester</translation>
    </message>
    <message>
        <source>Signs in with the settings below, then signs out again.</source>
        <translation>Se connecte avec les réglages ci-dessous, puis se déconnecte.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Settings found</source>
        <translation>Réglages trouvés</translation>
    </message>
    <message>
        <source>Looking for the settings: %1</source>
        <translation>Recherche des réglages : %1</translation>
    </message>
    <message>
        <source>Enter your e-mail address first, for example jane@example.net.</source>
        <translation>Saisissez d’abord votre adresse électronique, par exemple jeanne@example.net.</translation>
    </message>
    <message>
        <source>Looking for the settings of %1 ...</source>
        <translation>Recherche des réglages de %1 ...</translation>
    </message>
    <message>
        <source>Stopped. Nothing was changed.</source>
        <translation>Arrêté. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>No settings were found for %1 (%2). Enter the server your provider names.</source>
        <translation>Aucun réglage trouvé pour %1 (%2). Saisissez le serveur indiqué par votre fournisseur.</translation>
    </message>
    <message>
        <source>from the provider&apos;s configuration</source>
        <translation>d’après la configuration du fournisseur</translation>
    </message>
    <message>
        <source>from the domain&apos;s DNS records</source>
        <translation>d’après les enregistrements DNS du domaine</translation>
    </message>
    <message>
        <source>from the settings of %1, which receives this domain&apos;s mail</source>
        <translation>d’après les réglages de %1, qui reçoit le courrier de ce domaine</translation>
    </message>
    <message>
        <source>by trying the usual server names</source>
        <translation>en essayant les noms de serveur habituels</translation>
    </message>
    <message>
        <source>sign in with the full address</source>
        <translation>connexion avec l’adresse complète</translation>
    </message>
    <message>
        <source>sign in as %1</source>
        <translation>connexion en tant que %1</translation>
    </message>
    <message>
        <source>Found: %1, port %2, %3, %4, %5.</source>
        <translation>Trouvé : %1, port %2, %3, %4, %5.</translation>
    </message>
    <message>
        <source>The configuration came without encryption and is not verified: check the server name with your provider.</source>
        <translation>La configuration est arrivée sans chiffrement et n’est pas vérifiée : contrôlez le nom du serveur auprès de votre fournisseur.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate could not be verified; you will be asked whether to trust it when you sign in.</source>
        <translation>Le certificat du serveur n’a pas pu être vérifié ; à la connexion, il vous sera demandé si vous lui faites confiance.</translation>
    </message>
    <message>
        <source>This server offers no encryption: your password would be sent as plain text.</source>
        <translation>Ce serveur n’offre aucun chiffrement : votre mot de passe serait envoyé en clair.</translation>
    </message>
    <message>
        <source>This provider signs in with OAuth2 only: a token command is needed, a program that prints an access token for this account (for example one that your provider or your desktop&apos;s online accounts offer). Enter it in the account&apos;s properties.</source>
        <translation>Ce fournisseur n’accepte que la connexion OAuth2 : il faut une commande de jeton, un programme qui affiche un jeton d’accès pour ce compte (par exemple celui que proposent votre fournisseur ou les comptes en ligne de votre bureau). Saisissez-la dans les propriétés du compte.</translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Test anyway?</source>
        <translation>La connexion à %1 n’est pas chiffrée : votre mot de passe serait envoyé en clair. Tester quand même ?</translation>
    </message>
    <message>
        <source>Signing in to %1 ...</source>
        <translation>Connexion à %1 ...</translation>
    </message>
    <message numerus="yes">
        <source>The test worked: signed in to %1 with %2, %3; %n mail(s) waiting.</source>
        <translation>
            <numerusform>Le test a réussi : connecté à %1 avec %2, %3 ; %n courriel en attente.</numerusform>
            <numerusform>Le test a réussi : connecté à %1 avec %2, %3 ; %n courriels en attente.</numerusform>
        </translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation>chiffré</translation>
    </message>
    <message>
        <source>not encrypted</source>
        <translation>non chiffré</translation>
    </message>
    <message>
        <source>The test was stopped.</source>
        <translation>Le test a été arrêté.</translation>
    </message>
    <message>
        <source>The test failed: the server&apos;s certificate could not be verified (%1).</source>
        <translation>Le test a échoué : le certificat du serveur n’a pas pu être vérifié (%1).</translation>
    </message>
    <message>
        <source>The test failed: %1</source>
        <translation>Le test a échoué : %1</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Velmora Help</source>
        <translation>Aide de Velmora</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Texte d’aide</translation>
    </message>
</context>
<context>
    <name>KeptCopiesBox</name>
    <message>
        <source>Deleted mails</source>
        <translation>Courriels supprimés</translation>
    </message>
    <message>
        <source>&amp;Keep a copy of deleted mails</source>
        <translation>Garder une copie &amp;des courriels supprimés</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> Ko</translation>
    </message>
    <message>
        <source> days</source>
        <translation> jours</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>sans limite</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> Mo</translation>
    </message>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation>Récemment &amp;supprimés...</translation>
    </message>
    <message>
        <source>Whole mails up to</source>
        <translation>Courriels entiers jusqu’à</translation>
    </message>
    <message>
        <source>Keep copies for</source>
        <translation>Garder les copies pendant</translation>
    </message>
    <message>
        <source>Keep at most</source>
        <translation>Garder au plus</translation>
    </message>
</context>
<context>
    <name>MailListModel</name>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Raison</translation>
    </message>
    <message>
        <source>Marked for deletion</source>
        <translation>Marqué pour suppression</translation>
    </message>
    <message>
        <source>No attachment</source>
        <translation>Aucune pièce jointe</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>De %1</translation>
    </message>
    <message>
        <source>unknown sender</source>
        <translation>expéditeur inconnu</translation>
    </message>
    <message>
        <source>Subject %1</source>
        <translation>Objet %1</translation>
    </message>
    <message>
        <source>marked by the rules: %1</source>
        <translation>marqué par les règles : %1</translation>
    </message>
    <message>
        <source>Size %1</source>
        <translation>Taille %1</translation>
    </message>
    <message>
        <source>Date %1</source>
        <translation>Date %1</translation>
    </message>
    <message>
        <source>marked for deletion</source>
        <translation>marqué pour suppression</translation>
    </message>
    <message>
        <source>Unmark</source>
        <translation>Démarquer</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Marquer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverser</translation>
    </message>
    <message>
        <source>PRIORITY</source>
        <translation>PRIORITÉ</translation>
    </message>
    <message>
        <source>ATTACH</source>
        <translation>PIÈCE</translation>
    </message>
    <message>
        <source>Marked</source>
        <translation>Marqué</translation>
    </message>
</context>
<context>
    <name>MailTexts</name>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
</context>
<context>
    <name>MailboxSession</name>
    <message numerus="yes">
        <source>No mail was deleted: the connection ended while copies of the marked mails were made, so all %n of them were left on the server.</source>
        <translation>
            <numerusform>Aucun courriel n’a été supprimé : la connexion s’est terminée pendant la copie des courriels marqués, le courriel a donc été laissé sur le serveur.</numerusform>
            <numerusform>Aucun courriel n’a été supprimé : la connexion s’est terminée pendant la copie des courriels marqués, les %n ont donc tous été laissés sur le serveur.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) could not be found again on the server and were not deleted.</source>
        <translation>
            <numerusform>%n courriel marqué est introuvable sur le serveur et n’a pas été supprimé.</numerusform>
            <numerusform>%n courriels marqués sont introuvables sur le serveur et n’ont pas été supprimés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Larger than %1 KB (%2 bytes): only the header and the first %3 body lines were kept.</source>
        <translation>Plus de %1 Ko (%2 octets) : seuls l’en-tête et les %3 premières lignes du texte ont été gardés.</translation>
    </message>
    <message>
        <source>Keeping a copy of mail %1 of %2 ...</source>
        <translation>Copie du courriel %1 sur %2 ...</translation>
    </message>
    <message>
        <source>The server refused to send mail %1 (%2).</source>
        <translation>Le serveur a refusé d’envoyer le courriel %1 (%2).</translation>
    </message>
    <message numerus="yes">
        <source>%n marked mail(s) were kept on the server because no copy of them could be made: %1</source>
        <translation>
            <numerusform>%n courriel marqué a été gardé sur le serveur car aucune copie n’a pu en être faite : %1</numerusform>
            <numerusform>%n courriels marqués ont été gardés sur le serveur car aucune copie n’a pu en être faite : %1</numerusform>
        </translation>
    </message>
    <message>
        <source>You have aborted the login process. <byte value="xd"/><byte value="xd"/>You have cancelled a read operation while the program is waiting for data. This may cause communication problem between the program and your email server which may lead to improper shutdown of connection.  If you experience problem, you can cancel the Wizard and try again later. <byte value="xd"/><byte value="xd"/>Click OK to continue.</source>
        <translation>Vous avez interrompu la connexion. <byte value="xd"/><byte value="xd"/>Vous avez annulé une lecture pendant que le programme attendait des données. Cela peut perturber la communication entre le programme et votre serveur de courrier et empêcher une fermeture correcte de la connexion.  En cas de problème, annulez l’assistant et réessayez plus tard. <byte value="xd"/><byte value="xd"/>Cliquez sur OK pour continuer.</translation>
    </message>
    <message>
        <source>You have aborted the deletion activity. %d of the %d marked mail(s) were deleted before it stopped. Click OK to go on to the finish page.</source>
        <translation>Vous avez interrompu la suppression. %d des %d courriels marqués ont été supprimés avant l’arrêt. Cliquez sur OK pour passer à la page de fin.</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The saved password was refused: check the user id and password under &apos;change existing settings&apos;. You will be asked for the password at the next check.</source>
        <translation><byte value="xd"/><byte value="xd"/>Le mot de passe enregistré a été refusé : vérifiez l’identifiant et le mot de passe sous « modifier les réglages existants ». Le mot de passe vous sera demandé à la prochaine vérification.</translation>
    </message>
    <message>
        <source>Aborted while logging out</source>
        <translation>Interrompu pendant la déconnexion</translation>
    </message>
    <message>
        <source>Sorry, I am having problem retrieving the message you&apos;ve requested. <byte value="xd"/><byte value="xd"/>Details: </source>
        <translation>Désolé, la récupération du message demandé pose problème. <byte value="xd"/><byte value="xd"/>Détails : </translation>
    </message>
    <message>
        <source>The connection to the server was lost while the list was open, and this server cannot name its mails by a unique id (it has no UIDL). After a new login the same numbers may belong to other mails, so no mail was deleted. Check the mailbox again to delete them.</source>
        <translation>La connexion au serveur a été perdue pendant que la liste était ouverte, et ce serveur ne sait pas désigner ses courriels par un identifiant unique (il n’a pas d’UIDL). Après une nouvelle connexion, les mêmes numéros peuvent désigner d’autres courriels, aucun courriel n’a donc été supprimé. Vérifiez à nouveau la boîte aux lettres pour les supprimer.</translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation>Connexion ...</translation>
    </message>
    <message>
        <source>Connecting to %1 with user id = %2... Please wait.</source>
        <translation>Connexion à %1 avec l’identifiant %2... Veuillez patienter.</translation>
    </message>
    <message>
        <source>Sorry,  I am not able to login. <byte value="xd"/><byte value="xd"/>Details: %1<byte value="xd"/><byte value="xd"/>User id: %2, server: %3.</source>
        <translation>Désolé, la connexion est impossible. <byte value="xd"/><byte value="xd"/>Détails : %1<byte value="xd"/><byte value="xd"/>Identifiant : %2, serveur : %3.</translation>
    </message>
    <message>
        <source>Retrieving ...</source>
        <translation>Récupération ...</translation>
    </message>
    <message>
        <source>Retrieving header %d of %d ... Please wait.</source>
        <translation>Récupération de l’en-tête %d sur %d ... Veuillez patienter.</translation>
    </message>
    <message>
        <source>Deleting ...</source>
        <translation>Suppression ...</translation>
    </message>
    <message>
        <source>Deleting mail %d of %d ...</source>
        <translation>Suppression du courriel %d sur %d ...</translation>
    </message>
    <message>
        <source>Copying ...</source>
        <translation>Copie ...</translation>
    </message>
    <message>
        <source>Logging out ...</source>
        <translation>Déconnexion ...</translation>
    </message>
    <message>
        <source>Logging out from %1 ...</source>
        <translation>Déconnexion de %1 ...</translation>
    </message>
    <message>
        <source>Cannot logout properly. (Reason: %1)</source>
        <translation>Impossible de se déconnecter correctement. (Raison : %1)</translation>
    </message>
    <message>
        <source>Retrieving mail %d ... Please wait.</source>
        <translation>Récupération du courriel %d ... Veuillez patienter.</translation>
    </message>
    <message>
        <source>The connection to the server has ended; check the mailbox again.</source>
        <translation>La connexion au serveur est terminée ; relevez à nouveau la boîte aux lettres.</translation>
    </message>
    <message>
        <source>The server cannot delete mails for good safely (it does not offer UIDPLUS), so no mail was deleted. Turn off &quot;Delete for good&quot; in the account&apos;s settings to move them to the trash folder instead.</source>
        <translation>Le serveur ne peut pas supprimer définitivement les messages sans risque (il ne propose pas UIDPLUS), aucun message n’a donc été supprimé. Désactivez « Supprimer définitivement » dans les réglages du compte pour les déplacer plutôt dans la corbeille.</translation>
    </message>
    <message>
        <source>The folder %1 is the server&apos;s trash folder, so the marked mails cannot be moved to the trash and were left in it. Turn on &quot;Delete for good&quot; in the account&apos;s settings to delete them from it.</source>
        <translation>Le dossier %1 est la corbeille du serveur : les courriels marqués ne peuvent pas être déplacés vers la corbeille et y ont été laissés. Activez « Supprimer définitivement » dans les réglages du compte pour les en supprimer.</translation>
    </message>
    <message>
        <source>The server numbered the mails of the folder %1 anew since the check (its UIDVALIDITY changed), so the listed mails cannot be found again and none was deleted. Check the mailbox again to delete them.</source>
        <translation>Le serveur a renuméroté les courriels du dossier %1 depuis la vérification (son UIDVALIDITY a changé) : les courriels listés ne peuvent plus être retrouvés et aucun n’a été supprimé. Vérifiez à nouveau la boîte pour les supprimer.</translation>
    </message>
    <message>
        <source>The server has no folder marked as the trash (\Trash), so the marked mails were left in the folder %1.</source>
        <translation>Le serveur n’a aucun dossier marqué comme corbeille (\Trash) : les courriels marqués ont été laissés dans le dossier %1.</translation>
    </message>
</context>
<context>
    <name>NetText</name>
    <message>
        <source>The configuration file is too large.</source>
        <translation>Le fichier de configuration est trop volumineux.</translation>
    </message>
    <message>
        <source>The configuration file declares a document type.</source>
        <translation>Le fichier de configuration déclare un type de document.</translation>
    </message>
    <message>
        <source>This is not a mail configuration file.</source>
        <translation>Ce n’est pas un fichier de configuration de courrier.</translation>
    </message>
    <message>
        <source>The configuration file is not well-formed XML.</source>
        <translation>Le fichier de configuration n’est pas du XML bien formé.</translation>
    </message>
    <message>
        <source>The configuration file names no usable POP3 server.</source>
        <translation>Le fichier de configuration n’indique aucun serveur POP3 utilisable.</translation>
    </message>
    <message>
        <source> Addresses tried: </source>
        <translation> Adresses essayées : </translation>
    </message>
    <message>
        <source>Error initializing Winsock</source>
        <translation>Erreur lors de l’initialisation de Winsock</translation>
    </message>
    <message>
        <source>Invalid port specified.</source>
        <translation>Port indiqué non valide.</translation>
    </message>
    <message>
        <source>Invalid port specified</source>
        <translation>Port indiqué non valide</translation>
    </message>
    <message>
        <source>Aborted while resolving host.</source>
        <translation>Interrompu pendant la résolution du nom du serveur.</translation>
    </message>
    <message>
        <source>Unable to resolve host name or ip address - %1. %2</source>
        <translation>Impossible de résoudre le nom d’hôte ou l’adresse IP - %1. %2</translation>
    </message>
    <message>
        <source>Abort while connecting.</source>
        <translation>Interrompu pendant la connexion.</translation>
    </message>
    <message>
        <source>The server did not answer within 1 second.</source>
        <translation>Le serveur n’a pas répondu en 1 seconde.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 seconds.</source>
        <translation>Le serveur n’a pas répondu en %1 secondes.</translation>
    </message>
    <message>
        <source>the server closed the connection</source>
        <translation>le serveur a fermé la connexion</translation>
    </message>
    <message>
        <source>The command holds a line break and was not sent.</source>
        <translation>La commande contient un saut de ligne et n’a pas été envoyée.</translation>
    </message>
    <message>
        <source>Socket not connected.</source>
        <translation>Socket non connecté.</translation>
    </message>
    <message>
        <source>Buffer size to large.</source>
        <translation>Tampon trop grand.</translation>
    </message>
    <message>
        <source>Aborted while waiting for data.</source>
        <translation>Interrompu pendant l’attente de données.</translation>
    </message>
    <message>
        <source>Secure connections are not available on this system.</source>
        <translation>Les connexions sécurisées ne sont pas disponibles sur ce système.</translation>
    </message>
    <message>
        <source>Aborted while negotiating the secure connection.</source>
        <translation>Interrompu pendant la négociation de la connexion sécurisée.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate has changed since you trusted it, and the new one is not trusted (%1). SHA-256 fingerprint: %2</source>
        <translation>Le certificat du serveur a changé depuis que vous lui avez fait confiance, et le nouveau n’est pas digne de confiance (%1). Empreinte SHA-256 : %2</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted (%1). SHA-256 fingerprint: %2</source>
        <translation>Le certificat du serveur n’est pas digne de confiance (%1). Empreinte SHA-256 : %2</translation>
    </message>
    <message>
        <source>The secure connection could not be established (%1).</source>
        <translation>La connexion sécurisée n’a pas pu être établie (%1).</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>raison inconnue</translation>
    </message>
    <message>
        <source>The token holds a control character and cannot be sent.</source>
        <translation>Le jeton contient un caractère de contrôle et ne peut pas être envoyé.</translation>
    </message>
    <message>
        <source>The server name or port holds a control character and cannot be sent with OAUTHBEARER.</source>
        <translation>Le nom du serveur ou le port contient un caractère de contrôle et ne peut pas être envoyé avec OAUTHBEARER.</translation>
    </message>
    <message>
        <source>The server does not offer APOP: its greeting carries no timestamp.</source>
        <translation>Le serveur ne propose pas APOP : son message d’accueil ne contient pas d’horodatage.</translation>
    </message>
    <message>
        <source>The user name holds a control character and cannot be sent with %1. Check it in the account&apos;s settings.</source>
        <translation>Le nom d’utilisateur contient un caractère de contrôle et ne peut pas être envoyé avec %1. Vérifiez-le dans les réglages du compte.</translation>
    </message>
    <message>
        <source>APOP cannot sign in a user name that holds a blank.</source>
        <translation>APOP ne peut pas connecter un nom d’utilisateur contenant un espace.</translation>
    </message>
    <message>
        <source>The server accepted the sign-in before it was sent.</source>
        <translation>Le serveur a accepté la connexion avant qu’elle ne soit envoyée.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: it asked for more than the sign-in.</source>
        <translation>Le serveur a rompu l’échange %1 : il a demandé plus que la connexion.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: it kept on asking.</source>
        <translation>Le serveur a rompu l’échange %1 : il n’a cessé de redemander.</translation>
    </message>
    <message>
        <source>The server did not accept the password (its %1 error: %2).</source>
        <translation>Le serveur n’a pas accepté le mot de passe (son erreur %1 : %2).</translation>
    </message>
    <message>
        <source>The server accepted the sign-in without proving that it knows the password, so the connection was stopped.</source>
        <translation>Le serveur a accepté la connexion sans prouver qu’il connaît le mot de passe, la connexion a donc été arrêtée.</translation>
    </message>
    <message>
        <source>The server kept on asking.</source>
        <translation>Le serveur n’a cessé de redemander.</translation>
    </message>
    <message>
        <source>The server refused the token.</source>
        <translation>Le serveur a refusé le jeton.</translation>
    </message>
    <message>
        <source>The server refused the token (status %1).</source>
        <translation>Le serveur a refusé le jeton (statut %1).</translation>
    </message>
    <message>
        <source>No response from server.</source>
        <translation>Aucune réponse du serveur.</translation>
    </message>
    <message>
        <source>Unexpected server reply.</source>
        <translation>Réponse inattendue du serveur.</translation>
    </message>
    <message>
        <source>The server&apos;s reply line is too long.</source>
        <translation>La ligne de réponse du serveur est trop longue.</translation>
    </message>
    <message>
        <source>The reply is far larger than the server announced; the rest was not read.</source>
        <translation>La réponse est bien plus grande que ce que le serveur avait annoncé ; le reste n’a pas été lu.</translation>
    </message>
    <message>
        <source>The server does not offer STLS, so the password was not sent.</source>
        <translation>Le serveur ne propose pas STLS, le mot de passe n’a donc pas été envoyé.</translation>
    </message>
    <message>
        <source>The server sent data after its STLS reply; the connection was stopped.</source>
        <translation>Le serveur a envoyé des données après sa réponse STLS ; la connexion a été arrêtée.</translation>
    </message>
    <message>
        <source>The user name must not contain a line break.</source>
        <translation>Le nom d’utilisateur ne doit pas contenir de saut de ligne.</translation>
    </message>
    <message>
        <source>The password must not contain a line break.</source>
        <translation>Le mot de passe ne doit pas contenir de saut de ligne.</translation>
    </message>
    <message>
        <source>Unable to login to mail server (%1)</source>
        <translation>Impossible de se connecter au serveur de courrier (%1)</translation>
    </message>
    <message>
        <source>Stat command error</source>
        <translation>Erreur de la commande STAT</translation>
    </message>
    <message>
        <source>Fail to get a list of mails. (Reason: %1)</source>
        <translation>Impossible d’obtenir la liste des courriels. (Raison : %1)</translation>
    </message>
    <message>
        <source>Unable to retrieve top lines for mail %1. (Reason: %2)</source>
        <translation>Impossible de récupérer les premières lignes du courriel %1. (Raison : %2)</translation>
    </message>
    <message>
        <source>Unable to retrieve mail no %1. (Reason: %2)</source>
        <translation>Impossible de récupérer le courriel n° %1. (Raison : %2)</translation>
    </message>
    <message>
        <source>Unable to delete mail %1. (Reason: %2)</source>
        <translation>Impossible de supprimer le courriel %1. (Raison : %2)</translation>
    </message>
    <message>
        <source>Cannot logout properly. (Reason: %1)</source>
        <translation>Impossible de se déconnecter correctement. (Raison : %1)</translation>
    </message>
    <message>
        <source>The server&apos;s replies do not match the commands sent (mail %1); the scan was stopped.</source>
        <translation>Les réponses du serveur ne correspondent pas aux commandes envoyées (courriel %1) ; l’analyse a été arrêtée.</translation>
    </message>
    <message>
        <source>The mailbox is in use by another program. Close it, wait a minute and check again.</source>
        <translation>La boîte aux lettres est utilisée par un autre programme. Fermez-le, attendez une minute et vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The server allows only so many logins in a while. Wait some minutes and check again.</source>
        <translation>Le serveur n’autorise qu’un nombre limité de connexions sur une période. Attendez quelques minutes et vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>The server did not accept the user name, password or token. Check them in the account&apos;s settings.</source>
        <translation>Le serveur n’a pas accepté le nom d’utilisateur, le mot de passe ou le jeton. Vérifiez-les dans les réglages du compte.</translation>
    </message>
    <message>
        <source>The server has a temporary problem. Try again later.</source>
        <translation>Le serveur a un problème temporaire. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The server has a lasting problem with this mailbox. Ask your provider for help.</source>
        <translation>Le serveur a un problème durable avec cette boîte aux lettres. Demandez de l’aide à votre fournisseur.</translation>
    </message>
    <message>
        <source>The server accepted the password but does not let this user into the mailbox. Ask your provider for help.</source>
        <translation>Le serveur a accepté le mot de passe mais ne laisse pas cet utilisateur accéder à la boîte. Demandez de l’aide à votre fournisseur.</translation>
    </message>
    <message>
        <source>The password or account has expired. Renew it with your provider.</source>
        <translation>Le mot de passe ou le compte a expiré. Renouvelez-le auprès de votre fournisseur.</translation>
    </message>
    <message>
        <source>The server takes this only over an encrypted connection. Choose STARTTLS or SSL/TLS in the account&apos;s settings.</source>
        <translation>Le serveur n’accepte cela que sur une connexion chiffrée. Choisissez STARTTLS ou SSL/TLS dans les réglages du compte.</translation>
    </message>
    <message>
        <source>The server asks you to contact your provider.</source>
        <translation>Le serveur vous demande de contacter votre fournisseur.</translation>
    </message>
    <message>
        <source>The server cannot open the mailbox now. Try again later.</source>
        <translation>Le serveur ne peut pas ouvrir la boîte aux lettres pour l’instant. Réessayez plus tard.</translation>
    </message>
    <message>
        <source>The server&apos;s limit for this was reached. Try again with fewer mails.</source>
        <translation>La limite du serveur a été atteinte. Réessayez avec moins de courriels.</translation>
    </message>
    <message>
        <source>The mailbox is full on the server.</source>
        <translation>La boîte aux lettres est pleine sur le serveur.</translation>
    </message>
    <message>
        <source>The server does not let this user do that in this folder.</source>
        <translation>Le serveur n’autorise pas cet utilisateur à faire cela dans ce dossier.</translation>
    </message>
    <message>
        <source>The server has a fault. Try again later, or ask your provider for help.</source>
        <translation>Le serveur a un défaut. Réessayez plus tard ou demandez de l’aide à votre fournisseur.</translation>
    </message>
    <message>
        <source>The server says:</source>
        <translation>Le serveur dit :</translation>
    </message>
    <message>
        <source>The server asks for a secure connection: choose &quot;STARTTLS (STLS)&quot; for this account.</source>
        <translation>Le serveur demande une connexion sécurisée : choisissez « STARTTLS (STLS) » pour ce compte.</translation>
    </message>
    <message>
        <source>%1 - the server asks for a secure connection: choose &quot;STARTTLS (STLS)&quot; for this account.</source>
        <translation>%1 - le serveur demande une connexion sécurisée : choisissez « STARTTLS (STLS) » pour ce compte.</translation>
    </message>
    <message>
        <source>The SASL library could not be initialised.</source>
        <translation>La bibliothèque SASL n’a pas pu être initialisée.</translation>
    </message>
    <message>
        <source>The sign-in method %1 is not available (%2).</source>
        <translation>La méthode de connexion %1 n’est pas disponible (%2).</translation>
    </message>
    <message>
        <source>The SASL exchange has not been started.</source>
        <translation>L’échange SASL n’a pas été commencé.</translation>
    </message>
    <message>
        <source>The server could not prove that it knows the password (its %1 signature is wrong), so the sign-in was stopped.</source>
        <translation>Le serveur n’a pas pu prouver qu’il connaît le mot de passe (sa signature %1 est fausse), la connexion a donc été arrêtée.</translation>
    </message>
    <message>
        <source>The server broke the %1 exchange: its message was not understood (%2).</source>
        <translation>Le serveur a rompu l’échange %1 : son message n’a pas été compris (%2).</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <source> Its error output:<byte value="xd"/></source>
        <translation> Sa sortie d’erreur :<byte value="xd"/></translation>
    </message>
    <message>
        <source>No token command is set for this account.</source>
        <translation>Aucune commande de jeton n’est définie pour ce compte.</translation>
    </message>
    <message>
        <source>The token command %1 was not found.</source>
        <translation>La commande de jeton %1 est introuvable.</translation>
    </message>
    <message>
        <source>The token command %1 could not be started: %2</source>
        <translation>La commande de jeton %1 n’a pas pu être lancée : %2</translation>
    </message>
    <message>
        <source>Aborted while waiting for the token command.</source>
        <translation>Interrompu pendant l’attente de la commande de jeton.</translation>
    </message>
    <message>
        <source>The token command did not finish within %1 and was stopped.</source>
        <translation>La commande de jeton ne s’est pas terminée en %1 et a été arrêtée.</translation>
    </message>
    <message>
        <source>The token command ended abnormally.</source>
        <translation>La commande de jeton s’est terminée anormalement.</translation>
    </message>
    <message>
        <source>The token command failed with exit code %1.</source>
        <translation>La commande de jeton a échoué avec le code de sortie %1.</translation>
    </message>
    <message>
        <source>The token command printed a line longer than 64 KiB.</source>
        <translation>La commande de jeton a affiché une ligne de plus de 64 Kio.</translation>
    </message>
    <message>
        <source>The token command printed no token.</source>
        <translation>La commande de jeton n’a affiché aucun jeton.</translation>
    </message>
    <message>
        <source>The token command printed a token with control characters.</source>
        <translation>La commande de jeton a affiché un jeton contenant des caractères de contrôle.</translation>
    </message>
    <message>
        <source>The call was canceled via WSACancelBlickingCall().</source>
        <translation>L’appel a été annulé par WSACancelBlickingCall().</translation>
    </message>
    <message>
        <source>Bad file number.</source>
        <translation>Numéro de fichier incorrect.</translation>
    </message>
    <message>
        <source>The address specified is a broadcast address, but the socket doesn&apos;t support sending broadcast packets.</source>
        <translation>L’adresse indiquée est une adresse de diffusion, mais le socket ne prend pas en charge l’envoi de paquets de diffusion.</translation>
    </message>
    <message>
        <source>The address length supplied is too small.</source>
        <translation>La longueur d’adresse fournie est trop petite.</translation>
    </message>
    <message>
        <source>This function shouldn&apos;t be called at this time because listen() wasn&apos;t called before accept().</source>
        <translation>Cette fonction ne devrait pas être appelée maintenant, car listen() n’a pas été appelé avant accept().</translation>
    </message>
    <message>
        <source>The queue is empty and no descriptors are available.</source>
        <translation>La file est vide et aucun descripteur n’est disponible.</translation>
    </message>
    <message>
        <source>This is a non-blocking socket and no connections are present.</source>
        <translation>C’est un socket non bloquant et aucune connexion n’est présente.</translation>
    </message>
    <message>
        <source>A blocking call is now in progress.</source>
        <translation>Un appel bloquant est en cours.</translation>
    </message>
    <message>
        <source>The non-blocking routine has already finished.</source>
        <translation>La routine non bloquante est déjà terminée.</translation>
    </message>
    <message>
        <source>The socket number used isn&apos;t a socket.</source>
        <translation>Le numéro de socket utilisé n’est pas un socket.</translation>
    </message>
    <message>
        <source>A destination address wasn&apos;t given.</source>
        <translation>Aucune adresse de destination n’a été indiquée.</translation>
    </message>
    <message>
        <source>The datagram was too large for the buffer and was truncated.</source>
        <translation>Le datagramme était trop grand pour le tampon et a été tronqué.</translation>
    </message>
    <message>
        <source>The socket can&apos;t use the protocol specified.</source>
        <translation>Le socket ne peut pas utiliser le protocole indiqué.</translation>
    </message>
    <message>
        <source>The option is unknown or unsupported.</source>
        <translation>L’option est inconnue ou non prise en charge.</translation>
    </message>
    <message>
        <source>This protocol isn&apos;t supported.</source>
        <translation>Ce protocole n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>This address family doesn&apos;t support the socket type specified.</source>
        <translation>Cette famille d’adresses ne prend pas en charge le type de socket indiqué.</translation>
    </message>
    <message>
        <source>The socket referenced isn&apos;t open for connection oriented services.</source>
        <translation>Le socket indiqué n’est pas ouvert pour les services orientés connexion.</translation>
    </message>
    <message>
        <source>The address family specified isn&apos;t supported by this protocol.</source>
        <translation>La famille d’adresses indiquée n’est pas prise en charge par ce protocole.</translation>
    </message>
    <message>
        <source>The address given is already in use.</source>
        <translation>L’adresse indiquée est déjà utilisée.</translation>
    </message>
    <message>
        <source>The address isn&apos;t available from this machine.</source>
        <translation>L’adresse n’est pas disponible sur cette machine.</translation>
    </message>
    <message>
        <source>WINSOCK.DLL has reported that the network subsystem has failed.</source>
        <translation>WINSOCK.DLL a signalé une défaillance du sous-système réseau.</translation>
    </message>
    <message>
        <source>The network can&apos;t be reached.</source>
        <translation>Le réseau est inaccessible.</translation>
    </message>
    <message>
        <source>Winsock dropped the connection.</source>
        <translation>Winsock a abandonné la connexion.</translation>
    </message>
    <message>
        <source>The connection was aborted due to a network failure.</source>
        <translation>La connexion a été interrompue à cause d’une panne du réseau.</translation>
    </message>
    <message>
        <source>The connection was reset by the remote host.</source>
        <translation>La connexion a été réinitialisée par l’hôte distant.</translation>
    </message>
    <message>
        <source>No buffer space is available.</source>
        <translation>Aucun espace tampon n’est disponible.</translation>
    </message>
    <message>
        <source>The socket is already connected.</source>
        <translation>Le socket est déjà connecté.</translation>
    </message>
    <message>
        <source>The socket isn&apos;t connected.</source>
        <translation>Le socket n’est pas connecté.</translation>
    </message>
    <message>
        <source>The socket has been shut down.</source>
        <translation>Le socket a été fermé.</translation>
    </message>
    <message>
        <source>A connection attempt timed out; no connection was established.</source>
        <translation>Une tentative de connexion a expiré ; aucune connexion n’a été établie.</translation>
    </message>
    <message>
        <source>The connection was refused.</source>
        <translation>La connexion a été refusée.</translation>
    </message>
    <message>
        <source>The network subsystem isn&apos;t ready for communications.</source>
        <translation>Le sous-système réseau n’est pas prêt à communiquer.</translation>
    </message>
    <message>
        <source>The Winsock API version requested isn&apos;t supported.</source>
        <translation>La version de l’API Winsock demandée n’est pas prise en charge.</translation>
    </message>
    <message>
        <source>WSAStartup() must be called successfully before you can use this function.</source>
        <translation>WSAStartup() doit être appelé avec succès avant de pouvoir utiliser cette fonction.</translation>
    </message>
    <message>
        <source>The message terminated gracefully.</source>
        <translation>Le message s’est terminé proprement.</translation>
    </message>
    <message>
        <source>The Authoritative Answer Host isn&apos;t available.</source>
        <translation>L’hôte de réponse faisant autorité n’est pas disponible.</translation>
    </message>
    <message>
        <source>The Non-Authoritative Host isn&apos;t available.</source>
        <translation>L’hôte ne faisant pas autorité n’est pas disponible.</translation>
    </message>
    <message>
        <source>This is a non-recoverable error or SERVERFAIL.</source>
        <translation>C’est une erreur irrécupérable ou SERVERFAIL.</translation>
    </message>
    <message>
        <source>No data record of the type has been requested.</source>
        <translation>Aucun enregistrement du type demandé.</translation>
    </message>
    <message>
        <source>Unknown Error Occured.</source>
        <translation>Une erreur inconnue s’est produite.</translation>
    </message>
    <message>
        <source>The configuration file names no usable IMAP server.</source>
        <translation>Le fichier de configuration n’indique aucun serveur IMAP utilisable.</translation>
    </message>
    <message>
        <source>APOP is a POP3 sign-in; choose another sign-in method for this IMAP account.</source>
        <translation>APOP est une connexion POP3 ; choisissez une autre méthode de connexion pour ce compte IMAP.</translation>
    </message>
    <message>
        <source>The server does not allow LOGIN: choose another sign-in method in the account&apos;s settings.</source>
        <translation>Le serveur n’autorise pas LOGIN : choisissez une autre méthode de connexion dans les réglages du compte.</translation>
    </message>
    <message>
        <source>The server allows LOGIN only over an encrypted connection</source>
        <translation>Le serveur n’autorise LOGIN que sur une connexion chiffrée</translation>
    </message>
    <message>
        <source>The server asked for more of the LOGIN command.</source>
        <translation>Le serveur a demandé la suite de la commande LOGIN.</translation>
    </message>
    <message>
        <source>The server&apos;s response is larger than %1 bytes; the rest was not read.</source>
        <translation>La réponse du serveur dépasse %1 octets ; le reste n’a pas été lu.</translation>
    </message>
    <message>
        <source>The server&apos;s response line is longer than %1 bytes.</source>
        <translation>La ligne de réponse du serveur dépasse %1 octets.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds a control character.</source>
        <translation>La réponse du serveur contient un caractère de contrôle.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended &quot;&lt;&quot;.</source>
        <translation>La réponse du serveur contient un « &lt; » non fermé.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended &quot;[&quot;.</source>
        <translation>La réponse du serveur contient un « [ » non fermé.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unexpected &quot;%1&quot;.</source>
        <translation>La réponse du serveur contient un « %1 » inattendu.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended quoted string.</source>
        <translation>La réponse du serveur contient une chaîne entre guillemets non fermée.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds a &quot;{&quot; that begins no literal.</source>
        <translation>La réponse du serveur contient un « { » qui ne commence aucun littéral.</translation>
    </message>
    <message>
        <source>The server&apos;s response ends inside a literal.</source>
        <translation>La réponse du serveur se termine au milieu d’un littéral.</translation>
    </message>
    <message>
        <source>The server&apos;s response nests its lists too deeply.</source>
        <translation>La réponse du serveur imbrique ses listes trop profondément.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds an unended list.</source>
        <translation>La réponse du serveur contient une liste non fermée.</translation>
    </message>
    <message>
        <source>The server sent binary data (literal8), which was not asked for.</source>
        <translation>Le serveur a envoyé des données binaires (literal8), qui n’étaient pas demandées.</translation>
    </message>
    <message>
        <source>The server announced a literal of too many bytes, more than the %1 this client takes.</source>
        <translation>Le serveur a annoncé un littéral de trop d’octets, plus que les %1 que ce programme accepte.</translation>
    </message>
    <message>
        <source>The server announced a literal of %1 bytes, more than the %2 this client takes.</source>
        <translation>Le serveur a annoncé un littéral de %1 octets, plus que les %2 que ce programme accepte.</translation>
    </message>
    <message>
        <source>The server&apos;s response holds more than %1 literals.</source>
        <translation>La réponse du serveur contient plus de %1 littéraux.</translation>
    </message>
    <message>
        <source>The server&apos;s response is incomplete.</source>
        <translation>La réponse du serveur est incomplète.</translation>
    </message>
    <message>
        <source>The server sent a line that is no IMAP response.</source>
        <translation>Le serveur a envoyé une ligne qui n’est pas une réponse IMAP.</translation>
    </message>
    <message>
        <source>The server sent a number without the data it counts.</source>
        <translation>Le serveur a envoyé un nombre sans les données qu’il compte.</translation>
    </message>
    <message>
        <source>The server sent a response without a name.</source>
        <translation>Le serveur a envoyé une réponse sans nom.</translation>
    </message>
    <message>
        <source>The server answered a command with %1.</source>
        <translation>Le serveur a répondu à une commande par %1.</translation>
    </message>
    <message>
        <source>The server answered a command with &quot;%1&quot; instead of OK, NO or BAD.</source>
        <translation>Le serveur a répondu à une commande par « %1 » au lieu de OK, NO ou BAD.</translation>
    </message>
    <message>
        <source>The server&apos;s %1 response is malformed.</source>
        <translation>La réponse %1 du serveur est mal formée.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response is malformed.</source>
        <translation>La réponse FETCH du serveur est mal formée.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response names an item with no atom.</source>
        <translation>La réponse FETCH du serveur nomme un élément sans atome.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds an invalid UID.</source>
        <translation>La réponse FETCH du serveur contient un UID invalide.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds an invalid size.</source>
        <translation>La réponse FETCH du serveur contient une taille invalide.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds FLAGS that are no list.</source>
        <translation>La réponse FETCH du serveur contient des FLAGS qui ne sont pas une liste.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a malformed section.</source>
        <translation>La réponse FETCH du serveur contient une section mal formée.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a malformed origin.</source>
        <translation>La réponse FETCH du serveur contient une origine mal formée.</translation>
    </message>
    <message>
        <source>The server&apos;s FETCH response holds a section that is no string.</source>
        <translation>La réponse FETCH du serveur contient une section qui n’est pas une chaîne.</translation>
    </message>
    <message>
        <source>The server ended the session.</source>
        <translation>Le serveur a mis fin à la session.</translation>
    </message>
    <message>
        <source>The server ended the session: %1</source>
        <translation>Le serveur a mis fin à la session : %1</translation>
    </message>
    <message>
        <source>The server sent a VANISHED response that cannot be read; the connection was stopped.</source>
        <translation>Le serveur a envoyé une réponse VANISHED illisible ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The server asked for more of a command that was complete; the connection was stopped.</source>
        <translation>Le serveur a demandé la suite d’une commande complète ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The server sent more than %1 responses to one command; the connection was stopped.</source>
        <translation>Le serveur a envoyé plus de %1 réponses à une commande ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The server&apos;s greeting is no IMAP greeting.</source>
        <translation>L’accueil du serveur n’est pas un accueil IMAP.</translation>
    </message>
    <message>
        <source>The server refused the connection: %1</source>
        <translation>Le serveur a refusé la connexion : %1</translation>
    </message>
    <message>
        <source>The server signed in before STARTTLS could secure the connection, so the connection was stopped.</source>
        <translation>Le serveur a ouvert la session avant que STARTTLS ne sécurise la connexion, la connexion a donc été interrompue.</translation>
    </message>
    <message>
        <source>The server does not offer STARTTLS, so the password was not sent.</source>
        <translation>Le serveur ne propose pas STARTTLS, le mot de passe n’a donc pas été envoyé.</translation>
    </message>
    <message>
        <source>The server sent data after its STARTTLS reply; the connection was stopped.</source>
        <translation>Le serveur a envoyé des données après sa réponse à STARTTLS ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The folder name &quot;%1&quot; cannot be sent.</source>
        <translation>Le nom de dossier « %1 » ne peut pas être envoyé.</translation>
    </message>
    <message>
        <source>Unable to enable QRESYNC (%1)</source>
        <translation>Impossible d’activer QRESYNC (%1)</translation>
    </message>
    <message>
        <source>Not signed in.</source>
        <translation>Pas de session ouverte.</translation>
    </message>
    <message>
        <source>QRESYNC is not in force.</source>
        <translation>QRESYNC n’est pas activé.</translation>
    </message>
    <message>
        <source>The server reported a changed mail without its UID; the connection was stopped.</source>
        <translation>Le serveur a signalé un message modifié sans son UID ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>Unable to open the folder %1 (%2)</source>
        <translation>Impossible d’ouvrir le dossier %1 (%2)</translation>
    </message>
    <message>
        <source>No folder is open.</source>
        <translation>Aucun dossier n’est ouvert.</translation>
    </message>
    <message>
        <source>Unable to retrieve the headers (%1)</source>
        <translation>Impossible de récupérer les en-têtes (%1)</translation>
    </message>
    <message>
        <source>Unable to retrieve the sizes (%1)</source>
        <translation>Impossible de récupérer les tailles (%1)</translation>
    </message>
    <message>
        <source>Unable to retrieve the mail with UID %1 (%2)</source>
        <translation>Impossible de récupérer le message d’UID %1 (%2)</translation>
    </message>
    <message>
        <source>The mail with UID %1 is no longer on the server.</source>
        <translation>Le message d’UID %1 n’est plus sur le serveur.</translation>
    </message>
    <message>
        <source>Unable to list the folders (%1)</source>
        <translation>Impossible de lister les dossiers (%1)</translation>
    </message>
    <message>
        <source>The server answered a command that was never sent (%1); the connection was stopped.</source>
        <translation>Le serveur a répondu à une commande jamais envoyée (%1) ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The folder is open read-only, so the mails cannot be moved.</source>
        <translation>Le dossier est ouvert en lecture seule, les messages ne peuvent donc pas être déplacés.</translation>
    </message>
    <message>
        <source>The server offers neither MOVE nor UIDPLUS: moving the mails to %1 cannot be done safely, so they were left where they are.</source>
        <translation>Le serveur ne propose ni MOVE ni UIDPLUS : les messages ne peuvent pas être déplacés vers %1 sans risque, ils sont donc restés où ils étaient.</translation>
    </message>
    <message>
        <source>Unable to move the mails to %1 (%2)</source>
        <translation>Impossible de déplacer les messages vers %1 (%2)</translation>
    </message>
    <message>
        <source>The folder is open read-only, so the mails cannot be deleted.</source>
        <translation>Le dossier est ouvert en lecture seule, les messages ne peuvent donc pas être supprimés.</translation>
    </message>
    <message>
        <source>The server does not offer UIDPLUS: deleting the mails for good cannot be done safely, so they were left on the server.</source>
        <translation>Le serveur ne propose pas UIDPLUS : les messages ne peuvent pas être supprimés définitivement sans risque, ils sont donc restés sur le serveur.</translation>
    </message>
    <message>
        <source>Unable to delete the mails (%1)</source>
        <translation>Impossible de supprimer les messages (%1)</translation>
    </message>
    <message>
        <source>The server did not answer NOOP (%1)</source>
        <translation>Le serveur n’a pas répondu à NOOP (%1)</translation>
    </message>
    <message>
        <source>The server does not offer IDLE.</source>
        <translation>Le serveur ne propose pas IDLE.</translation>
    </message>
    <message>
        <source>The server refused IDLE (%1)</source>
        <translation>Le serveur a refusé IDLE (%1)</translation>
    </message>
    <message>
        <source>The server broke IDLE with &quot;%1&quot;; the connection was stopped.</source>
        <translation>Le serveur a rompu IDLE par « %1 » ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The server reported more vanished mails than this client takes; the connection was stopped.</source>
        <translation>Le serveur a signalé plus de messages disparus que ce programme n’en accepte ; la connexion a été interrompue.</translation>
    </message>
    <message>
        <source>The password was not sent, because the connection is not encrypted. Choose STARTTLS or SSL/TLS, or another sign-in method, in the account&apos;s settings.</source>
        <translation>Le mot de passe n’a pas été envoyé, car la connexion n’est pas chiffrée. Choisissez STARTTLS ou SSL/TLS, ou une autre méthode de connexion, dans les réglages du compte.</translation>
    </message>
    <message>
        <source>That is not an e-mail address.</source>
        <translation>Ce n’est pas une adresse électronique.</translation>
    </message>
    <message>
        <source>no source named an IMAP server</source>
        <translation>aucune source n’a indiqué de serveur IMAP</translation>
    </message>
    <message>
        <source>no source named a POP3 server</source>
        <translation>aucune source n’a indiqué de serveur POP3</translation>
    </message>
    <message>
        <source>The folder name must not contain a line break.</source>
        <translation>Le nom du dossier ne doit pas contenir de saut de ligne.</translation>
    </message>
    <message>
        <source>The folder name must not contain a zero byte.</source>
        <translation>Le nom du dossier ne doit pas contenir d’octet nul.</translation>
    </message>
    <message>
        <source>The folder name is not valid UTF-8.</source>
        <translation>Le nom du dossier n’est pas de l’UTF-8 valide.</translation>
    </message>
    <message>
        <source>The folder %1 was not found on the server.</source>
        <translation>Le dossier %1 est introuvable sur le serveur.</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Confirm</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>RemovedForm</name>
    <message>
        <source>Recently Removed</source>
        <translation>Récemment supprimés</translation>
    </message>
    <message>
        <source>Copies of the mails Velmora deleted on the server. A POP3 server cannot take a mail back: to restore one, open it in your mail program or save it as a file.</source>
        <translation>Copies des courriels que Velmora a supprimés sur le serveur. Un serveur POP3 ne peut pas reprendre un courriel : pour en restaurer un, ouvrez-le dans votre logiciel de messagerie ou enregistrez-le dans un fichier.</translation>
    </message>
    <message>
        <source>Filter by sender, subject, account or reason</source>
        <translation>Filtrer par expéditeur, objet, compte ou raison</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Pourquoi</translation>
    </message>
    <message>
        <source>Kept in %1</source>
        <translation>Gardés dans %1</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Enregistrer sous...</translation>
    </message>
    <message>
        <source>&amp;Open in Mail Program</source>
        <translation>&amp;Ouvrir dans le logiciel de messagerie</translation>
    </message>
    <message>
        <source>&amp;Delete for Good</source>
        <translation>Supprimer &amp;définitivement</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source> already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation> existe déjà.<byte value="xd"/>Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d’enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>Cannot hand the mail to the mail program: %1 cannot be written.</source>
        <translation>Impossible de transmettre le courriel au logiciel de messagerie : %1 ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>No program on this desktop opens e-mail files. The mail was saved as %1.</source>
        <translation>Aucun programme de ce bureau n’ouvre les fichiers de courriel. Le courriel a été enregistré sous %1.</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n kept mail(s) for good? They cannot be restored afterwards.</source>
        <translation>
            <numerusform>Supprimer définitivement %n courriel gardé ? Il ne pourra plus être restauré.</numerusform>
            <numerusform>Supprimer définitivement %n courriels gardés ? Ils ne pourront plus être restaurés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n kept mail(s) could not be deleted.</source>
        <translation>
            <numerusform>%n courriel gardé n’a pas pu être supprimé.</numerusform>
            <numerusform>%n courriels gardés n’ont pas pu être supprimés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RemovedStore</name>
    <message>
        <source>Cannot create the folder %1 for the copies of deleted mails: %2</source>
        <translation>Impossible de créer le dossier %1 pour les copies des courriels supprimés : %2</translation>
    </message>
    <message>
        <source>%1 is not a folder; the copies of deleted mails cannot be kept there.</source>
        <translation>%1 n’est pas un dossier ; les copies des courriels supprimés ne peuvent pas y être gardées.</translation>
    </message>
    <message>
        <source>Cannot read the copy %1: %2</source>
        <translation>Impossible de lire la copie %1 : %2</translation>
    </message>
    <message>
        <source>marked by you</source>
        <translation>marqué par vous</translation>
    </message>
    <message>
        <source>Cannot keep a copy in %1: %2 (%3)</source>
        <translation>Impossible de garder une copie dans %1 : %2 (%3)</translation>
    </message>
    <message>
        <source>The copy in %1 was not started.</source>
        <translation>La copie dans %1 n’a pas été commencée.</translation>
    </message>
</context>
<context>
    <name>RuleForm</name>
    <message>
        <source>Rule</source>
        <translation>Règle</translation>
    </message>
    <message>
        <source>A header field, or any field name typed in (List-Id, X-Mailer, ...)</source>
        <translation>Un champ d’en-tête, ou tout nom de champ saisi (List-Id, X-Mailer, ...)</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>&amp;Enabled</source>
        <translation>Acti&amp;vée</translation>
    </message>
    <message>
        <source>&amp;Field:</source>
        <translation>&amp;Champ :</translation>
    </message>
    <message>
        <source>&amp;Test:</source>
        <translation>&amp;Test :</translation>
    </message>
    <message>
        <source>Te&amp;xt:</source>
        <translation>Te&amp;xte :</translation>
    </message>
    <message>
        <source>T&amp;hen:</source>
        <translation>A&amp;lors :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Please enter the name of a header field, such as Subject.</source>
        <translation>Veuillez saisir le nom d’un champ d’en-tête, par exemple Subject.</translation>
    </message>
    <message>
        <source>Please enter the text to look for.</source>
        <translation>Veuillez saisir le texte à rechercher.</translation>
    </message>
    <message>
        <source>The pattern cannot be used: </source>
        <translation>Le motif ne peut pas être utilisé : </translation>
    </message>
    <message>
        <source>Please enter the size in K as a whole number.</source>
        <translation>Veuillez saisir la taille en K sous forme de nombre entier.</translation>
    </message>
</context>
<context>
    <name>RuleTexts</name>
    <message>
        <source>contains</source>
        <translation>contient</translation>
    </message>
    <message>
        <source>is</source>
        <translation>est</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>correspond à</translation>
    </message>
    <message>
        <source>above</source>
        <translation>au-dessus de</translation>
    </message>
    <message>
        <source>Mark for deletion</source>
        <translation>Marquer pour suppression</translation>
    </message>
    <message>
        <source>Keep unmarked</source>
        <translation>Laisser non marqué</translation>
    </message>
    <message>
        <source>%1 %2 &quot;%3&quot;</source>
        <translation>%1 %2 « %3 »</translation>
    </message>
    <message>
        <source>Size above %1 K</source>
        <translation>Taille supérieure à %1 K</translation>
    </message>
    <message>
        <source>Size above %1 bytes</source>
        <translation>Taille supérieure à %1 octets</translation>
    </message>
    <message>
        <source>Mark: %1</source>
        <translation>Marquer : %1</translation>
    </message>
    <message>
        <source>Keep: %1</source>
        <translation>Garder : %1</translation>
    </message>
    <message>
        <source>Friend %1</source>
        <translation>Ami %1</translation>
    </message>
    <message>
        <source>Blocked sender %1</source>
        <translation>Expéditeur bloqué %1</translation>
    </message>
    <message>
        <source>Server says spam (%1)</source>
        <translation>Spam selon le serveur (%1)</translation>
    </message>
    <message>
        <source>DMARC failed (Authentication-Results)</source>
        <translation>Échec DMARC (Authentication-Results)</translation>
    </message>
    <message>
        <source>Rule: %1</source>
        <translation>Règle : %1</translation>
    </message>
    <message>
        <source>Kept by rule: %1</source>
        <translation>Gardé par la règle : %1</translation>
    </message>
    <message>
        <source>The rule %1 in the settings cannot be used, so it is not applied: %2. It is kept as it is; correct its pattern on the Rules tab of the options.</source>
        <translation>La règle %1 des réglages ne peut pas être utilisée, elle n’est donc pas appliquée : %2. Elle est gardée telle quelle ; corrigez son motif dans l’onglet Règles des options.</translation>
    </message>
</context>
<context>
    <name>RulesPage</name>
    <message>
        <source>Mails these rules pick are marked before you see the list; nothing is deleted until you confirm. The list&apos;s Reason column says which rule marked a mail.</source>
        <translation>Les courriels choisis par ces règles sont marqués avant que vous ne voyiez la liste ; rien n’est supprimé avant votre confirmation. La colonne Raison de la liste indique quelle règle a marqué un courriel.</translation>
    </message>
    <message>
        <source>Mails from these senders are never marked.</source>
        <translation>Les courriels de ces expéditeurs ne sont jamais marqués.</translation>
    </message>
    <message>
        <source>Mails from these senders are marked.</source>
        <translation>Les courriels de ces expéditeurs sont marqués.</translation>
    </message>
    <message>
        <source>An address, a domain, or a wildcard such as *@news.example.com or *.example.net.</source>
        <translation>Une adresse, un domaine ou un joker comme *@news.example.com ou *.example.net.</translation>
    </message>
    <message>
        <source>Most providers run a spam filter that writes its verdict into each mail&apos;s header. Mark these mails:</source>
        <translation>La plupart des fournisseurs utilisent un filtre anti-spam qui inscrit son verdict dans l’en-tête de chaque courriel. Marquer ces courriels :</translation>
    </message>
    <message>
        <source>The first rule that applies decides:</source>
        <translation>La première règle qui s’applique décide :</translation>
    </message>
    <message>
        <source>&quot;contains&quot; and &quot;is&quot; take plain text; &quot;matches&quot; takes a regular expression, such as ^(win|free)\b. Case does not matter.</source>
        <translation>« contient » et « est » prennent du texte simple ; « correspond à » prend une expression régulière, comme ^(win|free)\b. La casse n’a pas d’importance.</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Amis</translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation>Expéditeurs bloqués</translation>
    </message>
    <message>
        <source>Your provider&apos;s spam verdicts</source>
        <translation>Verdicts anti-spam de votre fournisseur</translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation>Règles personnelles</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>Affic&amp;her :</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>R&amp;etirer</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>U&amp;p</source>
        <translation>Mon&amp;ter</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Descen&amp;dre</translation>
    </message>
    <message>
        <source>%1 (not in use)</source>
        <translation>%1 (inutilisée)</translation>
    </message>
    <message>
        <source>Not in use: the pattern cannot be used (%1). Edit the rule to correct it.</source>
        <translation>Inutilisée : le motif ne peut pas être utilisé (%1). Modifiez la règle pour le corriger.</translation>
    </message>
</context>
<context>
    <name>ServerVerdicts</name>
    <message>
        <source>Mails your provider&apos;s spam filter marked as spam (X-Spam-&amp;Flag: YES)</source>
        <translation>Courriels que le filtre anti-spam de votre fournisseur a marqués comme spam (X-Spam-&amp;Flag: YES)</translation>
    </message>
    <message>
        <source>Mails your provider&apos;s spam filter found to be spam (X-Spam-S&amp;tatus: Yes)</source>
        <translation>Courriels que le filtre anti-spam de votre fournisseur a jugés spam (X-Spam-S&amp;tatus: Yes)</translation>
    </message>
    <message>
        <source>Mails whose spam score is at &amp;least (X-Spam-Score)</source>
        <translation>Courriels dont &amp;le score de spam est d’au moins (X-Spam-Score)</translation>
    </message>
    <message>
        <source>Without X-Spam-Score, X-Spam-Level counts: one star per point.</source>
        <translation>Sans X-Spam-Score, X-Spam-Level compte : une étoile par point.</translation>
    </message>
    <message>
        <source>Mails your provider&apos;s spam filter would refuse or flag (X-Rspamd-&amp;Action)</source>
        <translation>Courriels que le filtre anti-spam de votre fournisseur refuserait ou signalerait (X-Rspamd-&amp;Action)</translation>
    </message>
    <message>
        <source>The action is reject, add header or rewrite subject.</source>
        <translation>L’action est reject, add header ou rewrite subject.</translation>
    </message>
    <message>
        <source>Mails whose Rspamd score is at l&amp;east (X-Rspamd-Score)</source>
        <translation>Courriels dont l&amp;e score Rspamd est d’au moins (X-Rspamd-Score)</translation>
    </message>
    <message>
        <source>Mails that fail their sender domain&apos;s own check (Authentication-Results: dmarc=fa&amp;il)</source>
        <translation>Courriels qui échouent au contrôle du domaine de leur expéditeur (Authentication-Results: dmarc=fa&amp;il)</translation>
    </message>
    <message>
        <source>The sender&apos;s domain publishes a DMARC policy, and the mail does not pass it: it probably does not come from that domain.</source>
        <translation>Le domaine de l’expéditeur publie une politique DMARC et le courriel ne la respecte pas : il ne vient probablement pas de ce domaine.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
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
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Password (USER/PASS)</source>
        <translation>Mot de passe (USER/PASS)</translation>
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
        <translation>Le trousseau du bureau est verrouillé ou ne répond pas, les mots de passe enregistrés ne peuvent donc pas être lus pour l’instant. Ils restent enregistrés tels quels ; Velmora demande un mot de passe lorsqu’il en a besoin.</translation>
    </message>
    <message>
        <source>The encryption library could not be started.</source>
        <translation>La bibliothèque de chiffrement n’a pas pu être lancée.</translation>
    </message>
    <message>
        <source>The key file %1 could not be opened: %2.</source>
        <translation>Le fichier de clé %1 n’a pas pu être ouvert : %2.</translation>
    </message>
    <message>
        <source>The key file %1 is not a regular file.</source>
        <translation>Le fichier de clé %1 n’est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The key file %1 belongs to another user (user id %2), so it is not used and saved passwords cannot be read. Remove it, or make it yours with &quot;chown&quot;.</source>
        <translation>Le fichier de clé %1 appartient à un autre utilisateur (identifiant %2), il n’est donc pas utilisé et les mots de passe enregistrés ne peuvent pas être lus. Supprimez-le, ou attribuez-le-vous avec « chown ».</translation>
    </message>
    <message>
        <source>The key file %1 can be read or changed by other users (mode %2), so it is not used and saved passwords cannot be read. Make it private with &quot;chmod 600&quot; or remove it.</source>
        <translation>Le fichier de clé %1 peut être lu ou modifié par d’autres utilisateurs (mode %2), il n’est donc pas utilisé et les mots de passe enregistrés ne peuvent pas être lus. Rendez-le privé avec « chmod 600 » ou supprimez-le.</translation>
    </message>
    <message>
        <source>The key file %1 is damaged.</source>
        <translation>Le fichier de clé %1 est endommagé.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Le dossier %1 n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>The key file %1 could not be created: %2.</source>
        <translation>Le fichier de clé %1 n’a pas pu être créé : %2.</translation>
    </message>
    <message>
        <source>The key file %1 could not be written.</source>
        <translation>Le fichier de clé %1 n’a pas pu être écrit.</translation>
    </message>
    <message>
        <source>The desktop keyring did not answer, so the password cannot be saved.</source>
        <translation>Le trousseau du bureau n’a pas répondu, le mot de passe ne peut donc pas être enregistré.</translation>
    </message>
    <message>
        <source>No key is available to protect the saved password.</source>
        <translation>Aucune clé n’est disponible pour protéger le mot de passe enregistré.</translation>
    </message>
    <message>
        <source>Registration SRegGetDataFailed %1</source>
        <translation>Registre : SRegGetDataFailed %1</translation>
    </message>
    <message>
        <source>Registration read error %1</source>
        <translation>Erreur de lecture du registre %1</translation>
    </message>
    <message>
        <source>Registration put data error %1</source>
        <translation>Erreur d’écriture du registre %1</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be opened, so the default settings are used and changes cannot be saved.</source>
        <translation>Le fichier de réglages %1 ne peut pas être ouvert : les réglages par défaut sont utilisés et les modifications ne peuvent pas être enregistrées.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read and could not be renamed, so the default settings are used and changes cannot be saved.</source>
        <translation>Le fichier de réglages %1 n’a pu être ni lu ni renommé : les réglages par défaut sont utilisés et les modifications ne peuvent pas être enregistrées.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read, so the default settings are used. The file was kept as %2.</source>
        <translation>Le fichier de réglages %1 n’a pas pu être lu : les réglages par défaut sont utilisés. Le fichier a été gardé sous %2.</translation>
    </message>
    <message>
        <source>Registration put data error %1: the settings are being saved by another running copy of Velmora (process %2). Please try again in a moment.</source>
        <translation>Erreur d’écriture du registre %1 : les réglages sont en cours d’enregistrement par une autre instance de Velmora (processus %2). Veuillez réessayer dans un instant.</translation>
    </message>
    <message>
        <source>Registration put data error %1: the settings are being saved by another running copy of Velmora. Please try again in a moment.</source>
        <translation>Erreur d’écriture du registre %1 : les réglages sont en cours d’enregistrement par une autre instance de Velmora. Veuillez réessayer dans un instant.</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged: its number of accounts or programs is missing or wrong. All %2 accounts and %3 programs found in it are used.</source>
        <translation>Le fichier de réglages %1 est endommagé : son nombre de comptes ou de programmes manque ou est faux. Les %2 comptes et %3 programmes qu’il contient sont utilisés.</translation>
    </message>
    <message>
        <source> A copy of the file was kept as %1.</source>
        <translation> Une copie du fichier a été gardée sous %1.</translation>
    </message>
    <message>
        <source><byte value="xd"/>The settings read before this error are used; the settings file was copied to %1.</source>
        <translation><byte value="xd"/>Les réglages lus avant cette erreur sont utilisés ; le fichier de réglages a été copié dans %1.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Another copy of Velmora is running.</source>
        <translation>Une autre instance de Velmora est déjà lancée.</translation>
    </message>
</context>
<context>
    <name>TAccountForm</name>
    <message>
        <source>Account Properties</source>
        <translation>Propriétés du compte</translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation>&amp;enregistrer</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Enregistrer le mot de passe</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>For the OAuth2 sign-in: the command that prints an access token for this account</source>
        <translation>Pour la connexion OAuth2 : la commande qui affiche un jeton d’accès pour ce compte</translation>
    </message>
    <message>
        <source>OAuth2 only</source>
        <translation>OAuth2 uniquement</translation>
    </message>
    <message>
        <source>&amp;Launch Program</source>
        <translation>&amp;Lancer le programme</translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation>Logiciel de messagerie</translation>
    </message>
    <message>
        <source>Account &amp;Name</source>
        <translation>&amp;Nom du compte</translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation>&amp;Identifiant</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Mot de passe</translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation>Se&amp;rveur POP</translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation>Séc&amp;urité</translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation>Conne&amp;xion</translation>
    </message>
    <message>
        <source>To&amp;ken command</source>
        <translation>Commande de &amp;jeton</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>You need to configure at leased one Email program first before you can enable this option.</source>
        <translation>Vous devez d’abord configurer au moins un logiciel de messagerie avant de pouvoir activer cette option.</translation>
    </message>
    <message>
        <source>Token command cannot be empty for the OAuth2 sign-in.</source>
        <translation>La commande de jeton ne peut pas être vide pour la connexion OAuth2.</translation>
    </message>
    <message>
        <source>Account name cannot be empty.</source>
        <translation>Le nom du compte ne peut pas être vide.</translation>
    </message>
    <message>
        <source>User ID cannot be empty.</source>
        <translation>L’identifiant ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Pop server cannot be empty.</source>
        <translation>Le serveur POP ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Port cannot be empty.</source>
        <translation>Le port ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocole</translation>
    </message>
    <message>
        <source>How the mailbox is read: POP3, or IMAP (marked mails are moved to the server&apos;s trash folder)</source>
        <translation>Comment la boîte est lue : POP3, ou IMAP (les courriels marqués sont déplacés dans la corbeille du serveur)</translation>
    </message>
    <message>
        <source>Read mail &amp;with</source>
        <translation>Lire le &amp;courrier avec</translation>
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
        <translation>Se&amp;rveur IMAP</translation>
    </message>
    <message>
        <source>Your email server. For example, imap.example.net.</source>
        <translation>Votre serveur de courrier, par exemple imap.example.net.</translation>
    </message>
    <message>
        <source>Your email server. For example, pop.example.net.</source>
        <translation>Votre serveur de courrier, par exemple pop.example.net.</translation>
    </message>
    <message>
        <source>Default port is 993 (SSL/TLS); 143 is for STARTTLS or no encryption.  Change only when instructed by your ISP.</source>
        <translation>Le port par défaut est 993 (SSL/TLS) ; 143 sert à STARTTLS ou sans chiffrement.  Ne le changez que sur instruction de votre fournisseur.</translation>
    </message>
    <message>
        <source>Default port is 995 (SSL/TLS); 110 is for STARTTLS or no encryption.  Change only when instructed by your ISP.</source>
        <translation>Le port par défaut est 995 (SSL/TLS) ; 110 sert à STARTTLS ou sans chiffrement.  Ne le changez que sur instruction de votre fournisseur.</translation>
    </message>
    <message>
        <source>How the connection to the server is protected. SSL/TLS uses port 993 unless your ISP says otherwise.</source>
        <translation>Comment la connexion au serveur est protégée. SSL/TLS utilise le port 993, sauf indication contraire de votre fournisseur.</translation>
    </message>
    <message>
        <source>How the connection to the server is protected. SSL/TLS uses port 995 unless your ISP says otherwise.</source>
        <translation>Comment la connexion au serveur est protégée. SSL/TLS utilise le port 995, sauf indication contraire de votre fournisseur.</translation>
    </message>
    <message>
        <source>IMAP server cannot be empty.</source>
        <translation>Le serveur IMAP ne peut pas être vide.</translation>
    </message>
    <message>
        <source>&amp;Delete for good</source>
        <translation>Supprimer dé&amp;finitivement</translation>
    </message>
    <message>
        <source>Marked mails are deleted on the server at once instead of being moved to its trash folder. Only a server that can remove exactly the marked mails (UIDPLUS) does this; with any other you are asked whether to move them to the trash instead.</source>
        <translation>Les messages marqués sont supprimés aussitôt sur le serveur au lieu d’être déplacés dans sa corbeille. Seul un serveur capable de retirer exactement les messages marqués (UIDPLUS) le fait ; avec tout autre, il vous est demandé s’il faut plutôt les déplacer dans la corbeille.</translation>
    </message>
    <message>
        <source>INBOX</source>
        <translation>INBOX</translation>
    </message>
    <message>
        <source>The folder on the server whose mails are checked; empty for INBOX. Name a subfolder with the server&apos;s separator, for example Archive/2026 or Archive.2026.</source>
        <translation>Le dossier du serveur dont les courriels sont vérifiés ; vide pour INBOX. Nommez un sous-dossier avec le séparateur du serveur, par exemple Archives/2026 ou Archives.2026.</translation>
    </message>
    <message>
        <source>Folder to c&amp;heck</source>
        <translation>&amp;Boîte à vérifier</translation>
    </message>
</context>
<context>
    <name>TExTableForm</name>
    <message>
        <source>Program Properties</source>
        <translation>Propriétés du programme</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécution</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>D&amp;escription</translation>
    </message>
    <message>
        <source>&amp;Target:</source>
        <translation>&amp;Cible :</translation>
    </message>
    <message>
        <source>&amp;Start in:</source>
        <translation>Dé&amp;marrer dans :</translation>
    </message>
    <message>
        <source>&amp;Run:</source>
        <translation>E&amp;xécution :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Program name cannot be empty.</source>
        <translation>Le nom du programme ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Target cannot be empty.</source>
        <translation>La cible ne peut pas être vide.</translation>
    </message>
    <message>
        <source>Choose the e-mail program</source>
        <translation>Choisir le logiciel de messagerie</translation>
    </message>
    <message>
        <source>Programs|*|All Files (*.*)|*.*</source>
        <translation>Programmes|*|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Normal Window</source>
        <translation>Fenêtre normale</translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation>Agrandie</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Réduite</translation>
    </message>
</context>
<context>
    <name>TPassForm</name>
    <message>
        <source>Enter Password</source>
        <translation>Saisir le mot de passe</translation>
    </message>
    <message>
        <source>Enter your password here, check save so that you don&apos;t have to key in again next time.</source>
        <translation>Saisissez ici votre mot de passe ; cochez Enregistrer pour ne pas avoir à le retaper la prochaine fois.</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Mot de passe</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TStatusForm</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TTraceForm</name>
    <message>
        <source>The trace log %1 could not be written: %2.</source>
        <translation>Le journal %1 n’a pas pu être écrit : %2.</translation>
    </message>
    <message>
        <source>Trace Form</source>
        <translation>Trace</translation>
    </message>
</context>
<context>
    <name>TmailListForm</name>
    <message>
        <source>Sender, subject or reason</source>
        <translation>Expéditeur, objet ou raison</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filtre :</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Left and Right choose a column, Space sorts by it, again for the other direction.</source>
        <translation>Gauche et Droite choisissent une colonne, Espace trie selon elle, une seconde fois dans l’autre sens.</translation>
    </message>
    <message>
        <source>Mails</source>
        <translation>Courriels</translation>
    </message>
    <message>
        <source>Checked mails are marked for deletion. Space marks or unmarks, Enter opens the viewer, the Menu key opens more commands.</source>
        <translation>Les courriels cochés sont marqués pour suppression. Espace marque ou démarque, Entrée ouvre l’aperçu, la touche Menu ouvre d’autres commandes.</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Sort &amp;by</source>
        <translation>&amp;Trier par</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Marques</translation>
    </message>
    <message numerus="yes">
        <source>%n of the selected mails are hidden by the filter; Next deletes them too.</source>
        <translation>
            <numerusform>%n des courriels sélectionnés est masqué par le filtre ; Suivant le supprime aussi.</numerusform>
            <numerusform>%n des courriels sélectionnés sont masqués par le filtre ; Suivant les supprime aussi.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 shown</source>
        <translation>%1 sur %2 affichés</translation>
    </message>
    <message>
        <source>Always keep mails from %1</source>
        <translation>Toujours garder les courriels de %1</translation>
    </message>
    <message>
        <source>Always mark mails from %1</source>
        <translation>Toujours marquer les courriels de %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of them are hidden by the filter and will be deleted as well.</source>
        <translation>
            <numerusform>%n d’entre eux est masqué par le filtre et sera supprimé aussi.</numerusform>
            <numerusform>%n d’entre eux sont masqués par le filtre et seront supprimés aussi.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Mailbox has %1.  You&apos;ve selected %2 out of %n mail(s) for deletion.  Double click on an item to preview, or right click for more options. Click on Next to proceed with deletion.</source>
        <translation>
            <numerusform>La boîte contient %1.  Vous avez sélectionné %2 courriel sur %n pour suppression.  Double-cliquez sur un élément pour l’aperçu, ou cliquez avec le bouton droit pour plus d’options. Cliquez sur Suivant pour lancer la suppression.</numerusform>
            <numerusform>La boîte contient %1.  Vous avez sélectionné %2 courriels sur %n pour suppression.  Double-cliquez sur un élément pour l’aperçu, ou cliquez avec le bouton droit pour plus d’options. Cliquez sur Suivant pour lancer la suppression.</numerusform>
        </translation>
    </message>
    <message>
        <source>  The rules marked %1 of them.</source>
        <translation>  Les règles en ont marqué %1.</translation>
    </message>
    <message>
        <source>Always &amp;keep mails from this sender</source>
        <translation>Toujours &amp;garder les courriels de cet expéditeur</translation>
    </message>
    <message>
        <source>Always &amp;mark mails from this sender</source>
        <translation>Toujours &amp;marquer les courriels de cet expéditeur</translation>
    </message>
    <message>
        <source>Show the &amp;Reason column</source>
        <translation>Afficher la colonne &amp;Raison</translation>
    </message>
    <message numerus="yes">
        <source>You have selected %n mails for deletion.  Are you sure to continue? Click Yes to proceed deleting mails.</source>
        <translation>
            <numerusform>Vous avez sélectionné %n courriel pour suppression.  Voulez-vous vraiment continuer ? Cliquez sur Oui pour le supprimer.</numerusform>
            <numerusform>Vous avez sélectionné %n courriels pour suppression.  Voulez-vous vraiment continuer ? Cliquez sur Oui pour les supprimer.</numerusform>
        </translation>
    </message>
    <message>
        <source>No mail selected.  Click Yes to proceed, or No to go back to select mails.</source>
        <translation>Aucun courriel sélectionné.  Cliquez sur Oui pour continuer, ou sur Non pour revenir choisir des courriels.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the Wizard?  Canceling will not delete any mail.</source>
        <translation>Voulez-vous vraiment annuler l’assistant ?  L’annulation ne supprime aucun courriel.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>&amp;Retrieve first 100 lines</source>
        <translation>&amp;Récupérer les 100 premières lignes</translation>
    </message>
    <message>
        <source>Retrieve &amp;Entire message</source>
        <translation>Récupérer le message &amp;entier</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
    <message>
        <source>&amp;Clear All</source>
        <translation>Tout &amp;désélectionner</translation>
    </message>
    <message>
        <source>&amp;Invert </source>
        <translation>&amp;Inverser </translation>
    </message>
    <message>
        <source>Extended Select</source>
        <translation>Sélection étendue</translation>
    </message>
    <message>
        <source>Select Mails</source>
        <translation>Choisir les courriels</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Next &gt; </source>
        <translation>&amp;Suivant &gt; </translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <comment>undo the step named %1</comment>
        <translation>&amp;Annuler : %1</translation>
    </message>
    <message>
        <source>Re&amp;do %1</source>
        <comment>redo the step named %1</comment>
        <translation>&amp;Rétablir : %1</translation>
    </message>
</context>
<context>
    <name>TmailPropertyForm</name>
    <message>
        <source>[The header of this mail could not be read: no empty line follows it. The whole mail is shown as its text.]</source>
        <translation>[L’en-tête de ce courriel n’a pas pu être lu : aucune ligne vide ne le suit. Le courriel entier est affiché comme son texte.]</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Urgency</source>
        <translation>Urgence</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <source>&amp;Attachments:</source>
        <translation>&amp;Pièces jointes :</translation>
    </message>
    <message>
        <source>Sa&amp;ve ...</source>
        <translation>&amp;Enregistrer ...</translation>
    </message>
    <message>
        <source>Save attachment</source>
        <translation>Enregistrer la pièce jointe</translation>
    </message>
    <message>
        <source>O&amp;pen</source>
        <translation>O&amp;uvrir</translation>
    </message>
    <message>
        <source>Open attachment</source>
        <translation>Ouvrir la pièce jointe</translation>
    </message>
    <message>
        <source>&amp;Fetch whole mail</source>
        <translation>Récupérer le &amp;courriel entier</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Taille : %1</translation>
    </message>
    <message>
        <source>Urgency: urgent</source>
        <translation>Urgence : urgent</translation>
    </message>
    <message>
        <source>Urgency: normal</source>
        <translation>Urgence : normale</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>not fetched</source>
        <translation>non récupérée</translation>
    </message>
    <message>
        <source>%1
%2, only the first %3 fetched</source>
        <translation>%1
%2, seuls les %3 premiers récupérés</translation>
    </message>
    <message>
        <source>%1
%2, %3</source>
        <translation>%1
%2, %3</translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet.</source>
        <translation>Seules les premières lignes de ce courriel ont été récupérées : une pièce jointe marquée « non récupérée » n’est donc pas encore complète.</translation>
    </message>
    <message>
        <source>Only the first lines of this mail have been fetched, so an attachment marked &quot;not fetched&quot; is not complete yet. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation>Seules les premières lignes de ce courriel ont été récupérées : une pièce jointe marquée « non récupérée » n’est donc pas encore complète. « Récupérer le message entier » dans le menu de la liste récupère tout le courriel.</translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.</source>
        <translation>Cette pièce jointe n’a pas été entièrement récupérée. « Récupérer le message entier » dans le menu de la liste récupère tout le courriel.</translation>
    </message>
    <message>
        <source>This attachment has not been fetched completely. Fetch the whole mail now?</source>
        <translation>Cette pièce jointe n’a pas été entièrement récupérée. Récupérer tout le courriel maintenant ?</translation>
    </message>
    <message>
        <source>Unable to save to %1. (Reason: %2)</source>
        <translation>Impossible d’enregistrer dans %1. (Raison : %2)</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Enregistrer la pièce jointe</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a program or script. Opened, it may run on this computer with your rights. Open it only if you trust the sender. Open it?</source>
        <translation>« %1 » est un programme ou un script. Ouvert, il peut s’exécuter sur cet ordinateur avec vos droits. Ne l’ouvrez que si vous faites confiance à l’expéditeur. L’ouvrir ?</translation>
    </message>
    <message>
        <source>Unable to make a folder for the attachment in %1.</source>
        <translation>Impossible de créer un dossier pour la pièce jointe dans %1.</translation>
    </message>
    <message>
        <source>No program on this computer opens %1. It has been saved as %2.</source>
        <translation>Aucun programme de cet ordinateur n’ouvre %1. Elle a été enregistrée sous %2.</translation>
    </message>
    <message>
        <source>Mail (*.eml)|*.eml|Text (*.txt)|*.txt</source>
        <translation>Courriel (*.eml)|*.eml|Texte (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>[Only the first lines of this mail have been fetched: the rest of its text and any further attachments are not shown. &quot;Retrieve Entire message&quot; in the list&apos;s menu fetches the whole mail.]</source>
        <translation>[Seules les premières lignes de ce courriel ont été récupérées : le reste du texte et les autres pièces jointes ne sont pas affichés. « Récupérer le message entier » dans le menu de la liste récupère tout le courriel.]</translation>
    </message>
    <message>
        <source>[Nothing of this mail has been fetched yet, only its size. &quot;Preview&quot; after &quot;Retrieve first 100 lines&quot; or &quot;Retrieve Entire message&quot; in the list&apos;s menu shows it.]</source>
        <translation>[Rien de ce courriel n’a encore été récupéré, seulement sa taille. « Aperçu » après « Récupérer les 100 premières lignes » ou « Récupérer le message entier » dans le menu de la liste l’affiche.]</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>De :</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Cci :</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>Objet :</translation>
    </message>
    <message>
        <source>All Files (*.*)|*.*</source>
        <translation>Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>Do you want to replace it?</source>
        <translation>%1 existe déjà.<byte value="xd"/>Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Unable to save the mail to %1. (Reason: %2)</source>
        <translation>Impossible d’enregistrer le courriel dans %1. (Raison : %2)</translation>
    </message>
    <message>
        <source>[Shortened: the first %1 of %2 bytes are shown.</source>
        <translation>[Raccourci : les %1 premiers octets sur %2 sont affichés.</translation>
    </message>
    <message>
        <source> &quot;Save As ...&quot; saves the whole text.]</source>
        <translation> « Enregistrer sous ... » enregistre le texte entier.]</translation>
    </message>
    <message>
        <source>Mail Properties</source>
        <translation>Propriétés du courriel</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Général</translation>
    </message>
    <message>
        <source>S&amp;ource</source>
        <translation>S&amp;ource</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Bcc</source>
        <translation>Cci</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>Mail text</source>
        <translation>Texte du courriel</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Pièces jointes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Below shows the actual mail content received from the sender.</source>
        <translation>Ci-dessous, le contenu du courriel tel qu’il a été reçu de l’expéditeur.</translation>
    </message>
    <message>
        <source>Mail source</source>
        <translation>Source du courriel</translation>
    </message>
    <message>
        <source>&amp;Save As ...</source>
        <translation>Enregistrer &amp;sous ...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Urgent!</source>
        <translation>Urgent !</translation>
    </message>
    <message>
        <source>[Unknown character set &quot;%1&quot;: the text is shown as UTF-8 or Windows-1252.]</source>
        <translation>[Jeu de caractères inconnu « %1 » : le texte est affiché en UTF-8 ou Windows-1252.]</translation>
    </message>
    <message>
        <source>[This mail has more parts or deeper nesting than are shown here.]</source>
        <translation>[Ce courriel a plus de parties ou une imbrication plus profonde que ce qui est affiché ici.]</translation>
    </message>
</context>
<context>
    <name>TmainForm</name>
    <message>
        <source>Recently Remo&amp;ved...</source>
        <translation>Récemment &amp;supprimés...</translation>
    </message>
    <message numerus="yes">
        <source>Copies of %n mail(s) were kept in %1. Recently Removed shows them.</source>
        <translation>
            <numerusform>La copie de %n courriel a été gardée dans %1. La fenêtre « Récemment supprimés » l’affiche.</numerusform>
            <numerusform>Les copies de %n courriels ont été gardées dans %1. La fenêtre « Récemment supprimés » les affiche.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Options ...</source>
        <translation>Options ...</translation>
    </message>
    <message>
        <source>Keeps your mailbox tidy before your mail program opens it.</source>
        <translation>Garde votre boîte aux lettres en ordre avant que votre logiciel de messagerie ne l’ouvre.</translation>
    </message>
    <message>
        <source>I want to change existing &amp;settings</source>
        <translation>Je veux modifier les &amp;réglages existants</translation>
    </message>
    <message>
        <source>I want to go to &amp;Finish Screen without checking mails</source>
        <translation>Je veux aller à la page de &amp;fin sans vérifier les courriels</translation>
    </message>
    <message>
        <source>I want to &amp;retreive mail headers using below account</source>
        <translation>Je veux récupérer les &amp;en-têtes avec le compte ci-dessous</translation>
    </message>
    <message>
        <source>&amp;Just check the size, don&apos;t down load headers</source>
        <translation>Vérifier seulement la &amp;taille, sans télécharger les en-têtes</translation>
    </message>
    <message>
        <source>&amp;Account:</source>
        <translation>C&amp;ompte :</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation>O&amp;ptions ...</translation>
    </message>
    <message>
        <source>No account at hand, or first a look? The demo runs Velmora on a mailbox of sample mails on this computer; nothing of yours is touched.</source>
        <translation>Pas de compte sous la main, ou envie d’un premier aperçu ? La démo lance Velmora sur une boîte de courriels d’exemple sur cet ordinateur ; rien de vos données n’est touché.</translation>
    </message>
    <message>
        <source>Try the &amp;demo</source>
        <translation>Essayer la &amp;démo</translation>
    </message>
    <message>
        <source>Enter your account information here.   For more options, click the &quot;Advance&quot; button.</source>
        <translation>Saisissez ici les informations de votre compte.   Pour plus d’options, cliquez sur le bouton « Avancé ».</translation>
    </message>
    <message>
        <source> Default Account </source>
        <translation> Compte par défaut </translation>
    </message>
    <message>
        <source>Also call account.  It is usually the first part of your email address. For example, jane for jane@example.net.</source>
        <translation>Aussi appelé compte.  C’est en général la première partie de votre adresse électronique, par exemple jeanne pour jeanne@example.net.</translation>
    </message>
    <message>
        <source>Enter your password here</source>
        <translation>Saisissez ici votre mot de passe</translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation>&amp;enregistrer</translation>
    </message>
    <message>
        <source>Allows you to save your password</source>
        <translation>Permet d’enregistrer votre mot de passe</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Enregistrer le mot de passe</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Sécurité</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>How Velmora proves who you are. Automatic takes the strongest method your server offers.</source>
        <translation>Comment Velmora prouve votre identité. Automatique choisit la méthode la plus forte que propose votre serveur.</translation>
    </message>
    <message>
        <source>&amp;User ID</source>
        <translation>&amp;Identifiant</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Mot de passe</translation>
    </message>
    <message>
        <source>Pop Se&amp;rver</source>
        <translation>Se&amp;rveur POP</translation>
    </message>
    <message>
        <source>Por&amp;t</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Securit&amp;y</source>
        <translation>Séc&amp;urité</translation>
    </message>
    <message>
        <source>S&amp;ign-in</source>
        <translation>Conne&amp;xion</translation>
    </message>
    <message>
        <source>&amp;Advance ...</source>
        <translation>A&amp;vancé ...</translation>
    </message>
    <message>
        <source>Thanks for using Velmora</source>
        <translation>Merci d’utiliser Velmora</translation>
    </message>
    <message>
        <source>&amp;Launch my favorite Email Client upon exit</source>
        <translation>&amp;Lancer mon logiciel de messagerie préféré en quittant</translation>
    </message>
    <message>
        <source>E-mail program</source>
        <translation>Logiciel de messagerie</translation>
    </message>
    <message>
        <source>Velmora 2.4 </source>
        <translation>Velmora 2.4 </translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Restart</source>
        <translation>&amp;Recommencer</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Terminer</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Voulez-vous vraiment annuler ?</translation>
    </message>
    <message>
        <source>The demo could not be started: %1</source>
        <translation>La démo n’a pas pu être lancée : %1</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed since you trusted it, and the new one could not be verified: </source>
        <translation>Le certificat de %1 a changé depuis que vous lui avez fait confiance, et le nouveau n’a pas pu être vérifié : </translation>
    </message>
    <message>
        <source>Newer versions of Velmora are published on its home page:<byte value="xd"/>https://velmora.example.org<byte value="xd"/>We would like to hear what you think of the program. Write to us at support@velmora.example.org.</source>
        <translation>Les nouvelles versions de Velmora sont publiées sur son site :<byte value="xd"/>https://velmora.example.org<byte value="xd"/>Nous aimerions savoir ce que vous pensez du programme. Écrivez-nous à support@velmora.example.org.</translation>
    </message>
    <message>
        <source>The connection has been aborted.  Your mailbox may not close properly.  It is advisable to end this program, wait for 10 min for the mail server to unlock the mailbox, before youtry again.</source>
        <translation>La connexion a été interrompue.  Votre boîte aux lettres risque de ne pas être fermée correctement.  Il est conseillé de quitter ce programme et d’attendre 10 minutes que le serveur de courrier la déverrouille avant de réessayer.</translation>
    </message>
    <message>
        <source>You have to configure at your email program first before you can enable this option.</source>
        <translation>Vous devez d’abord configurer votre logiciel de messagerie avant de pouvoir activer cette option.</translation>
    </message>
    <message>
        <source>No email program is selected, so none was started. Choose one below &quot;Launch my favorite Email Client upon exit&quot; next time.</source>
        <translation>Aucun logiciel de messagerie n’est choisi, aucun n’a donc été lancé. Choisissez-en un sous « Lancer mon logiciel de messagerie préféré en quittant » la prochaine fois.</translation>
    </message>
    <message numerus="yes">
        <source>The deletion was cancelled after %1 of %n mail(s).</source>
        <translation>
            <numerusform>La suppression a été annulée après %1 courriel sur %n.</numerusform>
            <numerusform>La suppression a été annulée après %1 courriels sur %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>You don&apos;t have any new mail.</source>
        <translation>Vous n’avez aucun nouveau courriel.</translation>
    </message>
    <message>
        <source>You did not delete any mail.</source>
        <translation>Vous n’avez supprimé aucun courriel.</translation>
    </message>
    <message numerus="yes">
        <source>You have successfully deleted %n mail(s).</source>
        <translation>
            <numerusform>Vous avez supprimé %n courriel.</numerusform>
            <numerusform>Vous avez supprimé %n courriels.</numerusform>
        </translation>
    </message>
    <message>
        <source>Mails from %1 stay unmarked: the friend entry %2 covers them, and friends are never marked.</source>
        <translation>Les courriels de %1 restent non marqués : l’entrée d’ami %2 les couvre, et les amis ne sont jamais marqués.</translation>
    </message>
    <message>
        <source>Welcome to Velmora! This wizard will help you delete mails from the server.  Since it is your first time, you need to setup your email account. </source>
        <translation>Bienvenue dans Velmora ! Cet assistant vous aide à supprimer des courriels sur le serveur.  Comme c’est votre première fois, vous devez configurer votre compte de messagerie. </translation>
    </message>
    <message>
        <source>Welcome back to Velmora!  Please connect to your Internet Service Provider before continue. </source>
        <translation>Bon retour dans Velmora !  Veuillez vous connecter à votre fournisseur d’accès à Internet avant de continuer. </translation>
    </message>
    <message>
        <source>Please complete all information before you continue. These include user id, pop server and port number.</source>
        <translation>Veuillez remplir toutes les informations avant de continuer : identifiant, serveur POP et numéro de port.</translation>
    </message>
    <message>
        <source>Sorry, I am not able to initialize Windows networking Please make sure you have TCP/IP protocol installed on your system.</source>
        <translation>Désolé, impossible d’initialiser le réseau Windows. Vérifiez que le protocole TCP/IP est installé sur votre système.</translation>
    </message>
    <message>
        <source>The connection to %1 is not encrypted: your password would be sent as plain text. Continue?</source>
        <translation>La connexion à %1 n’est pas chiffrée : votre mot de passe serait envoyé en clair. Continuer ?</translation>
    </message>
    <message>
        <source>The certificate of %1 could not be verified: </source>
        <translation>Le certificat de %1 n’a pas pu être vérifié : </translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>SHA-256 fingerprint:<byte value="xd"/></source>
        <translation><byte value="xd"/><byte value="xd"/>Empreinte SHA-256 :<byte value="xd"/></translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Only trust it if you have checked this fingerprint with your ISP. Do you want to trust this certificate for %1 from now on?</source>
        <translation><byte value="xd"/><byte value="xd"/>Ne lui faites confiance que si vous avez vérifié cette empreinte auprès de votre fournisseur. Voulez-vous faire confiance à ce certificat pour %1 désormais ?</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocole</translation>
    </message>
    <message>
        <source>How the mailbox is read: POP3, or IMAP (marked mails are moved to the server&apos;s trash folder)</source>
        <translation>Comment la boîte est lue : POP3, ou IMAP (les courriels marqués sont déplacés dans la corbeille du serveur)</translation>
    </message>
    <message>
        <source>Read mail &amp;with</source>
        <translation>Lire le &amp;courrier avec</translation>
    </message>
    <message>
        <source>The connection has been aborted.  You can check the mailbox again at once: an IMAP server does not keep it locked.</source>
        <translation>La connexion a été interrompue.  Vous pouvez vérifier la boîte aux lettres de nouveau tout de suite : un serveur IMAP ne la garde pas verrouillée.</translation>
    </message>
    <message>
        <source>%1 cannot delete mails for good safely: it does not offer UIDPLUS, and a plain EXPUNGE would also remove the mails another program marked as deleted. Move the marked mails to the trash folder instead?</source>
        <translation>%1 ne peut pas supprimer définitivement les messages sans risque : il ne propose pas UIDPLUS, et un simple EXPUNGE retirerait aussi les messages qu’un autre programme a marqués comme supprimés. Déplacer plutôt les messages marqués dans la corbeille ?</translation>
    </message>
</context>
<context>
    <name>ToptionForm</name>
    <message>
        <source>Advance Options</source>
        <translation>Options avancées</translation>
    </message>
    <message>
        <source>Acco&amp;unts</source>
        <translation>&amp;Comptes</translation>
    </message>
    <message>
        <source>Default account</source>
        <translation>Compte par défaut</translation>
    </message>
    <message>
        <source>&amp;Default Account: </source>
        <translation>Compte par &amp;défaut : </translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>R&amp;emove</source>
        <translation>R&amp;etirer</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Propriétés</translation>
    </message>
    <message>
        <source>De&amp;scription</source>
        <translation>De&amp;scription</translation>
    </message>
    <message>
        <source>Pro&amp;grams</source>
        <translation>Pro&amp;grammes</translation>
    </message>
    <message>
        <source>E-mail programs</source>
        <translation>Logiciels de messagerie</translation>
    </message>
    <message>
        <source>De&amp;tails</source>
        <translation>Dé&amp;tails</translation>
    </message>
    <message>
        <source>Mail programs on this computer</source>
        <translation>Logiciels de messagerie sur cet ordinateur</translation>
    </message>
    <message>
        <source>Found on this computer:</source>
        <translation>Trouvés sur cet ordinateur :</translation>
    </message>
    <message>
        <source>A&amp;dd this program</source>
        <translation>A&amp;jouter ce programme</translation>
    </message>
    <message>
        <source>Ot&amp;hers</source>
        <translation>A&amp;utres</translation>
    </message>
    <message>
        <source>Check &amp;Mail Immediately on Startup</source>
        <translation>&amp;Vérifier les courriels dès le démarrage</translation>
    </message>
    <message>
        <source>Enable &amp;tracing to velmora.log</source>
        <translation>Activer la &amp;trace dans velmora.log</translation>
    </message>
    <message>
        <source>Default no of &amp;lines to download for preview:</source>
        <translation>Nombre de &amp;lignes à télécharger par défaut pour l’aperçu :</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>au plus</translation>
    </message>
    <message>
        <source>line(s)</source>
        <translation>ligne(s)</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>&amp;Wait for a server that sends nothing at most</source>
        <translation>Attendre au plus un serveur &amp;muet</translation>
    </message>
    <message>
        <source>Start Velmora in the &amp;background when I log in</source>
        <translation>Lancer Velmora en &amp;arrière-plan à l’ouverture de session</translation>
    </message>
    <message>
        <source>Friends</source>
        <translation>Amis</translation>
    </message>
    <message>
        <source>Blocked senders</source>
        <translation>Expéditeurs bloqués</translation>
    </message>
    <message>
        <source>Own rules</source>
        <translation>Règles personnelles</translation>
    </message>
    <message>
        <source>Lowest X-Spam-Score</source>
        <translation>X-Spam-Score minimal</translation>
    </message>
    <message>
        <source>Lowest X-Rspamd-Score</source>
        <translation>X-Rspamd-Score minimal</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Règles</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>This tab lets you configure multiple email accounts.</source>
        <translation>Cet onglet permet de configurer plusieurs comptes de messagerie.</translation>
    </message>
    <message>
        <source>This tab lets you configure your email clients for auto-launching.</source>
        <translation>Cet onglet permet de configurer vos logiciels de messagerie à lancer automatiquement.</translation>
    </message>
    <message>
        <source>This tab lets change other advance settings.</source>
        <translation>Cet onglet permet de modifier d’autres réglages avancés.</translation>
    </message>
    <message>
        <source>No account selected.</source>
        <translation>Aucun compte sélectionné.</translation>
    </message>
    <message>
        <source>Sorry, you should leave at least one account.</source>
        <translation>Désolé, vous devez garder au moins un compte.</translation>
    </message>
    <message>
        <source>Are you sure to delete selected account(s)?</source>
        <translation>Voulez-vous vraiment supprimer le ou les comptes sélectionnés ?</translation>
    </message>
    <message>
        <source>Are you sure to delete selected entry or entries?</source>
        <translation>Voulez-vous vraiment supprimer la ou les entrées sélectionnées ?</translation>
    </message>
    <message>
        <source>Please enter a valid number for preview lines.</source>
        <translation>Veuillez saisir un nombre valide de lignes d’aperçu.</translation>
    </message>
    <message>
        <source>Target = %1, working dirctory = %2</source>
        <translation>Cible = %1, dossier de travail = %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is currently being referenced by at leased one account, ie. %2. Deleting this entry will also remove the reference.  Continue?</source>
        <translation>« %1 » est utilisé par au moins un compte, à savoir %2. Supprimer cette entrée supprimera aussi cette référence.  Continuer ?</translation>
    </message>
    <message>
        <source>Account for %1 connecting to %2 at port %3 (%4, %5, sign-in: %6)</source>
        <translation>Compte de %1 se connectant à %2 sur le port %3 (%4, %5, connexion : %6)</translation>
    </message>
    <message>
        <source>The desktop&apos;s language</source>
        <translation>La langue du bureau</translation>
    </message>
    <message>
        <source>La&amp;nguage (from the next start):</source>
        <translation>Langue (au &amp;prochain démarrage) :</translation>
    </message>
    <message>
        <source>Checks the folder %1.</source>
        <translation>Vérifie le dossier %1.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Check Now</source>
        <translation>&amp;Vérifier maintenant</translation>
    </message>
    <message>
        <source>&amp;Review %1 (%2 new)</source>
        <translation>&amp;Consulter %1 (%2 nouveaux)</translation>
    </message>
    <message>
        <source>&amp;Options ...</source>
        <translation>&amp;Options ...</translation>
    </message>
    <message>
        <source>Res&amp;ume Checks</source>
        <translation>&amp;Reprendre les vérifications</translation>
    </message>
    <message>
        <source>&amp;Pause Checks for an Hour</source>
        <translation>Suspendre les vérifications pendant une &amp;heure</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
</TS>
