<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CalendarSettings</name>
    <message>
        <source>%1 in %2 ist kein Tag (MM-TT) jedes Jahres und wird nicht beachtet.</source>
        <translation>%1 in %2 is not a day of every year (MM-DD) and is ignored.</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>de_DE</source>
        <translation>en_GB</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Die Datei fehlt</source>
        <translation>The file is missing</translation>
    </message>
    <message>
        <source>%1. Die Datendatei wurde unverändert nach %2 kopiert</source>
        <translation>%1. The data file was copied unchanged to %2</translation>
    </message>
    <message>
        <source>%1. Die Datendatei konnte nicht beiseitegelegt werden (%2), darum werden Änderungen nicht darüber gespeichert</source>
        <translation>%1. The data file could not be put aside (%2), so no changes are saved over it</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden: %2. Änderungen werden nicht darüber gespeichert</source>
        <translation>The file %1 cannot be read: %2. No changes are saved over it</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gespeichert werden: %2</source>
        <translation>The file %1 cannot be saved: %2</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die %2 Arbeitsspeicher, die er dem Programm erlaubt. Sie wird nicht geöffnet, und nichts wird darüber gespeichert</source>
        <translation>The file %1 is too big for this computer: its content would need more than the %2 of memory that the computer allows the program. It is not opened, and nothing is saved over it</translation>
    </message>
    <message>
        <source>Die Version %1 kann nicht geladen werden: %2</source>
        <translation>The version %1 cannot be loaded: %2</translation>
    </message>
    <message>
        <source>%1: der Inhalt bräuchte mehr als die %2, die dieser Rechner dem Programm erlaubt</source>
        <translation>%1: the content would need more than the %2 that this computer allows the program</translation>
    </message>
    <message>
        <source>%1: der Plan mit %2 Professoren bräuchte etwa %3, mehr als die %4, die dieser Rechner dem Programm erlaubt. Die Änderung wird nicht gemacht</source>
        <translation>%1: the plan with %2 professors would need about %3, more than the %4 that this computer allows the program. The change is not made</translation>
    </message>
    <message>
        <source>%1: der Plan mit %2 Professoren bräuchte etwa %3, mehr als die %4, die dieser Rechner dem Programm erlaubt. Die Datendatei bleibt unverändert</source>
        <translation>%1: the plan with %2 professors would need about %3, more than the %4 that this computer allows the program. The data file stays unchanged</translation>
    </message>
    <message>
        <source>Gespeichert. Die Datei %1 war inzwischen außerhalb des Programms geändert worden; diese Fassung liegt jetzt unverändert in %2</source>
        <translation>Saved. The file %1 had been changed outside the program in the meantime; that version is now kept unchanged in %2</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gespeichert werden: Der bisherige Stand kann nicht als Version in %2 aufbewahrt werden: %3</source>
        <translation>The file %1 cannot be saved: the previous state cannot be kept as a version in %2: %3</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>ExportFile</name>
    <message>
        <source>Die Datei „%1“ kann nicht gespeichert werden: %2</source>
        <translation>The file “%1” cannot be saved: %2</translation>
    </message>
    <message>
        <source>sie ist die Datendatei %1 selbst</source>
        <translation>it is the data file %1 itself</translation>
    </message>
    <message>
        <source>sie ist die Sperrdatei der Datendatei %1</source>
        <translation>it is the lock of the data file %1</translation>
    </message>
    <message>
        <source>sie ist eine Ersatzdatei der Datendatei %1</source>
        <translation>it is a replacement file of the data file %1</translation>
    </message>
    <message>
        <source>sie liegt im Versionsordner der Datendatei %1</source>
        <translation>it lies in the versions folder of the data file %1</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Zu diesem Thema gibt es keine Hilfe.</source>
        <translation>There is no help on this topic.</translation>
    </message>
</context>
<context>
    <name>ImportTexts</name>
    <message>
        <source>die Kopfzeile fehlt</source>
        <translation>the header line is missing</translation>
    </message>
    <message>
        <source>die Spalte „%1“ fehlt</source>
        <translation>the column “%1” is missing</translation>
    </message>
    <message>
        <source>ein Anführungszeichen wird nicht geschlossen</source>
        <translation>a quotation mark is never closed</translation>
    </message>
    <message>
        <source>der Name fehlt</source>
        <translation>the name is missing</translation>
    </message>
    <message>
        <source>der Wert fehlt</source>
        <translation>the value is missing</translation>
    </message>
    <message>
        <source>„%1“ ist weder SS noch WS</source>
        <translation>“%1” is neither SS nor WS</translation>
    </message>
    <message>
        <source>„%1“ ist keine Zahl</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>%1 liegt nicht zwischen %2 und %3</source>
        <translation>%1 is not between %2 and %3</translation>
    </message>
    <message>
        <source>enthält ein Steuerzeichen (%1)</source>
        <translation>holds a control character (%1)</translation>
    </message>
    <message>
        <source>das Zeichen „%1“ (%2) kann nicht gespeichert werden</source>
        <translation>the character “%1” (%2) cannot be stored</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht gelesen werden: %2</source>
        <translation>The file “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Zeile %1, %2: %3</source>
        <translation>Line %1, %2: %3</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht importiert werden; nichts wurde geändert:</source>
        <translation>The file “%1” cannot be imported; nothing was changed:</translation>
    </message>
    <message numerus="yes">
        <source>
… und %n weitere Fehler</source>
        <translation>
            <numerusform>
… and %n more error</numerusform>
            <numerusform>
… and %n more errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Professoren</source>
        <translation>
            <numerusform>%n professor</numerusform>
            <numerusform>%n professors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer</source>
        <translation>
            <numerusform>%n subject</numerusform>
            <numerusform>%n subjects</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 und %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>Der Import aus „%1“ ändert nichts.</source>
        <translation>The import from “%1” changes nothing.</translation>
    </message>
    <message>
        <source>Der Import aus „%1“ ändert %2.</source>
        <translation>The import from “%1” changes %2.</translation>
    </message>
    <message>
        <source>Der Import aus „%1“ fügt %2 hinzu.</source>
        <translation>The import from “%1” adds %2.</translation>
    </message>
    <message>
        <source>Der Import aus „%1“ fügt %2 hinzu und ändert %3.</source>
        <translation>The import from “%1” adds %2 and changes %3.</translation>
    </message>
    <message>
        <source>das Byte %1 an Stelle %2 ist nicht UTF-8</source>
        <translation>the byte %1 at position %2 is not UTF-8</translation>
    </message>
    <message>
        <source>ab Byte %1 der Datei steht kein gültiges UTF-16</source>
        <translation>from byte %1 of the file on there is no valid UTF-16</translation>
    </message>
    <message>
        <source>die Zeile hat nur %1 von %2 Zellen</source>
        <translation>the row has only %1 of %2 cells</translation>
    </message>
    <message>
        <source>die Spalte „%1“ steht zweimal da, an Stelle %2 und %3</source>
        <translation>the column “%1” is there twice, at position %2 and %3</translation>
    </message>
    <message>
        <source>die Nummer %1 gehört schon zu „%2“ (Zeile %3)</source>
        <translation>the number %1 already belongs to “%2” (line %3)</translation>
    </message>
    <message>
        <source>der Code %1 ist weder 1 (SS) noch 2 (WS)</source>
        <translation>the code %1 is neither 1 (SS) nor 2 (WS)</translation>
    </message>
    <message>
        <source>der Text ist %1 Bytes lang, die Datendatei fasst höchstens %2</source>
        <translation>the text is %1 bytes long, the data file holds at most %2</translation>
    </message>
    <message>
        <source>„%1“: %2 sind mehr, als die Datendatei fasst (%3)</source>
        <translation>“%1”: %2 are more than the data file holds (%3)</translation>
    </message>
    <message>
        <source>Ungewöhnlich, aber so übernommen:</source>
        <translation>Unusual, but taken as it is:</translation>
    </message>
    <message numerus="yes">
        <source>
… und %n weitere Hinweise</source>
        <translation>
            <numerusform>
… and %n more note</numerusform>
            <numerusform>
… and %n more notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ListOutput</name>
    <message>
        <source>Die PDF-Datei kann nicht erzeugt werden</source>
        <translation>The PDF file cannot be made</translation>
    </message>
    <message>
        <source>Die PDF-Datei ist unvollständig geblieben</source>
        <translation>The PDF file was left incomplete</translation>
    </message>
    <message>
        <source>Zur Zeit ist kein Standard-Drucker gewählt</source>
        <translation>No default printer is chosen at present</translation>
    </message>
    <message>
        <source>Der Druckauftrag für „%1“ kann nicht begonnen werden</source>
        <translation>The print job for &quot;%1&quot; cannot be started</translation>
    </message>
    <message>
        <source>Der Druckauftrag für „%1“ ist fehlgeschlagen</source>
        <translation>The print job for &quot;%1&quot; failed</translation>
    </message>
    <message>
        <source>Der Drucker „%1“ hat den Druckauftrag abgelehnt: %2</source>
        <translation>The printer &quot;%1&quot; refused the print job: %2</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Erneut versuchen</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Info</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Produktbild von Semtaro</source>
        <translation>Product picture of Semtaro</translation>
    </message>
    <message>
        <source>Semtaro %1 – Evaluationsplanung für die Lehre</source>
        <translation>Semtaro %1 – Evaluation Planning for Teaching</translation>
    </message>
    <message>
        <source>Entwickelt von Brenwick Software für die Lehrevaluation eines Fachbereichs. Fragen und Hinweise bitte an semtaro@brenwick.example.</source>
        <translation>Developed by Brenwick Software for the teaching evaluation of a faculty. Please send questions and suggestions to semtaro@brenwick.example.</translation>
    </message>
    <message>
        <source>Über Brenwick</source>
        <translation>About Brenwick</translation>
    </message>
    <message>
        <source>Software für Forschung und Lehre.</source>
        <translation>Software for research and teaching.</translation>
    </message>
    <message>
        <source>Wir schreiben überschaubare Werkzeuge, die eine Aufgabe der Hochschulverwaltung gut erledigen. Auf unserer Webseite finden Sie Neuigkeiten zu Semtaro, Antworten auf häufige Fragen und den Weg zu uns.</source>
        <translation>We write small, clear tools that do one task of university administration well. On our web site you will find news about Semtaro, answers to frequent questions and how to reach us.</translation>
    </message>
</context>
<context>
    <name>TAusgabeForm</name>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Evaluationsliste</source>
        <translation>Evaluation list</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf);;CSV-Dateien (*.csv)</source>
        <translation>PDF files (*.pdf);;CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>TBitBtnXP</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;All</translation>
    </message>
</context>
<context>
    <name>TDataFileLock</name>
    <message>
        <source>Der Ordner %1 darf nicht geändert werden.</source>
        <translation>The folder %1 may not be changed.</translation>
    </message>
    <message>
        <source>Der Ordner %1 liegt auf einem schreibgeschützten Datenträger.</source>
        <translation>The folder %1 is on a read-only disk.</translation>
    </message>
    <message>
        <source>%1 ist eine Verknüpfung auf %2, und das ist kein Ordner.</source>
        <translation>%1 is a link to %2, which is not a folder.</translation>
    </message>
    <message>
        <source>%1 ist eine Verknüpfung auf %2, das es nicht gibt.</source>
        <translation>%1 is a link to %2, which does not exist.</translation>
    </message>
    <message>
        <source>%1 ist eine Datei, kein Ordner.</source>
        <translation>%1 is a file, not a folder.</translation>
    </message>
    <message>
        <source>ein Ordner</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>eine Verknüpfung</source>
        <translation>a link</translation>
    </message>
    <message>
        <source>etwas anderes als eine Datei</source>
        <translation>something other than a file</translation>
    </message>
    <message>
        <source>An der Stelle der Sperrdatei %1 liegt %2. </source>
        <translation>In place of the lock file %1 there is %2. </translation>
    </message>
    <message>
        <source>Der Datenordner %1 kann nicht angelegt oder benutzt werden: %2 Semtaro wird beendet, ohne etwas zu lesen oder zu schreiben.</source>
        <translation>The data folder %1 cannot be created or used: %2 Semtaro ends without reading or writing anything.</translation>
    </message>
    <message>
        <source>Semtaro kann die Datei %1 deshalb nicht sperren und wird beendet. Räumen Sie die Stelle frei, dann starten Sie Semtaro erneut.</source>
        <translation>So Semtaro cannot lock the file %1 and ends. Clear that place, then start Semtaro again.</translation>
    </message>
    <message>
        <source>Im Ordner %1 darf nur der Eigentümer eine Datei entfernen.</source>
        <translation>In the folder %1 only a file&apos;s owner may remove it.</translation>
    </message>
    <message>
        <source>dd.MM.yyyy, HH:mm</source>
        <translation>yyyy-MM-dd, HH:mm</translation>
    </message>
    <message>
        <source> auf diesem Rechner</source>
        <translation> on this computer</translation>
    </message>
    <message>
        <source> auf dem Rechner %1</source>
        <translation> on the computer %1</translation>
    </message>
    <message>
        <source>Benutzer %1</source>
        <translation>user %1</translation>
    </message>
    <message>
        <source>Prozess %1</source>
        <translation>process %1</translation>
    </message>
    <message>
        <source>seit %1</source>
        <translation>since %1</translation>
    </message>
    <message>
        <source>Semtaro läuft bereits mit der Datei %1%2.</source>
        <translation>Semtaro is already running with the file %1%2.</translation>
    </message>
    <message>
        <source>Beenden Sie zuerst das laufende Programm, bevor Sie Semtaro erneut starten.</source>
        <translation>Quit the running program first, then start Semtaro again.</translation>
    </message>
    <message>
        <source>auf dem Rechner %1</source>
        <translation>on the computer %1</translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 hat ein Semtaro des Benutzers %2 hinterlassen, das nicht mehr läuft (%3). Sie kann nicht entfernt werden: %4 Bitten Sie %2 oder die Verwaltung des Rechners, die Datei zu entfernen, dann starten Sie Semtaro erneut.</source>
        <translation>The lock file %1 was left by a Semtaro of the user %2 that no longer runs (%3). It cannot be removed: %4 Ask %2 or the computer&apos;s administrators to remove the file, then start Semtaro again.</translation>
    </message>
</context>
<context>
    <name>TFachForm</name>
    <message>
        <source>Fach bearbeiten</source>
        <translation>Edit Subject</translation>
    </message>
    <message>
        <source>Fach:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>Kürzel:</source>
        <translation>Abbreviation:</translation>
    </message>
    <message>
        <source>Start Semester:</source>
        <translation>Start semester:</translation>
    </message>
    <message>
        <source>Start Jahr:</source>
        <translation>Start year:</translation>
    </message>
    <message>
        <source>Evalutionsinterval in Semestern:</source>
        <translation>Evaluation interval in semesters:</translation>
    </message>
    <message>
        <source>Start Semester</source>
        <translation>Start semester</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Nächste Evaluationen: </source>
        <translation>Next evaluations: </translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Gleichmäßigster Beginn: </source>
        <translation>Most even start: </translation>
    </message>
    <message>
        <source>keiner</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Die Datei wird gelesen und geprüft …</source>
        <translation>The file is being read and checked …</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Neuer Professor</source>
        <translation>New Professor</translation>
    </message>
    <message>
        <source>Professor bearbeiten</source>
        <translation>Edit Professor</translation>
    </message>
    <message>
        <source>Professor löschen</source>
        <translation>Delete Professor</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Professoren und ihre Fächer</source>
        <translation>Professors and their subjects</translation>
    </message>
    <message>
        <source>Semester auflisten</source>
        <translation>List Semester</translation>
    </message>
    <message>
        <source>Semester</source>
        <translation>Semester</translation>
    </message>
    <message>
        <source> Jahr:</source>
        <translation> Year:</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Über das Programm...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Planung...</source>
        <translation>Planning...</translation>
    </message>
    <message>
        <source>Die letzten Änderungen sind nicht gespeichert</source>
        <translation>The latest changes are not saved</translation>
    </message>
    <message>
        <source>Wollen Sie den Professor wirklich löschen?</source>
        <translation>Do you really want to delete the professor?</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Importieren</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Rückgängig: </source>
        <translation>Undone: </translation>
    </message>
    <message>
        <source>Wiederholt: </source>
        <translation>Redone: </translation>
    </message>
    <message>
        <source>Die letzten Änderungen konnten nicht gespeichert werden. Erneut versuchen, verwerfen oder abbrechen?</source>
        <translation>The latest changes could not be saved. Retry, discard them or cancel?</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n Evaluationen fällig</source>
        <translation>
            <numerusform>%1: %n evaluation due</numerusform>
            <numerusform>%1: %n evaluations due</numerusform>
        </translation>
    </message>
    <message>
        <source>Datendatei: %1</source>
        <translation>Data file: %1</translation>
    </message>
    <message>
        <source>Nur ansehen: %1 bearbeitet die Datei</source>
        <translation>View only: %1 is editing the file</translation>
    </message>
    <message>
        <source>ein anderes Semtaro</source>
        <translation>another Semtaro</translation>
    </message>
    <message>
        <source>%1 bearbeitet die Datei „%2“ inzwischen: Dieses Semtaro hatte seine Sperre zu lange nicht erneuert (der Rechner schlief wohl). Die letzte Änderung ist nicht in der Datei gespeichert; sie bleibt in diesem Fenster.</source>
        <translation>%1 is editing the file “%2” now: this Semtaro did not renew its lock for too long (the computer was probably asleep). The last change is not saved in the file; it stays in this window.</translation>
    </message>
    <message>
        <source>%1 bearbeitet die Datei „%2“ inzwischen: Dieses Semtaro hatte seine Sperre zu lange nicht erneuert (der Rechner schlief wohl). Es zeigt die Datei jetzt nur an.</source>
        <translation>%1 is editing the file “%2” now: this Semtaro did not renew its lock for too long (the computer was probably asleep). It only shows the file from now on.</translation>
    </message>
    <message>
        <source>Die letzte Änderung ist nicht in der Datei gespeichert.</source>
        <translation>The last change is not saved in the file.</translation>
    </message>
    <message>
        <source>Als Kopie speichern?</source>
        <translation>Save it as a copy?</translation>
    </message>
    <message>
        <source>Nur ansehen</source>
        <translation>View only</translation>
    </message>
    <message>
        <source>Als Kopie speichern...</source>
        <translation>Save as copy...</translation>
    </message>
    <message>
        <source>Nicht jetzt</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>Semtaro-Kopie.dat</source>
        <translation>Semtaro-copy.dat</translation>
    </message>
    <message>
        <source>Als Kopie speichern</source>
        <translation>Save as copy</translation>
    </message>
    <message>
        <source>Semtaro-Daten (*.dat)</source>
        <translation>Semtaro data (*.dat)</translation>
    </message>
    <message>
        <source>Die letzte Änderung ist nur in diesem Fenster: %1 bearbeitet die Datei. Als Kopie speichern?</source>
        <translation>The last change is only in this window: %1 is editing the file. Save it as a copy?</translation>
    </message>
    <message>
        <source>Die Datei ist jetzt frei. Bearbeiten?</source>
        <translation>The file is free now. Edit it?</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Die letzte Änderung dieses Fensters ist nicht in der Datei gespeichert.</source>
        <translation>The last change of this window is not saved in the file.</translation>
    </message>
    <message>
        <source>Frühere Stände...</source>
        <translation>Earlier Versions...</translation>
    </message>
    <message>
        <source>Die Datei %1 wird nur angesehen und nicht gespeichert.</source>
        <translation>The file %1 is only viewed, never saved.</translation>
    </message>
    <message>
        <source>Änderungen werden nicht gespeichert: %1 konnte beim Start nicht gelesen werden, und keine Kopie davon konnte angelegt werden. Verschieben Sie die Datei und starten Sie das Programm neu</source>
        <translation>Changes are not saved: %1 could not be read at start-up, and no copy of it could be made. Move the file away and start the program again</translation>
    </message>
</context>
<context>
    <name>TPlanChart</name>
    <message>
        <source>Evaluationen je Semester</source>
        <translation>Evaluations per semester</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n Evaluationen</source>
        <translation>
            <numerusform>%1: %n evaluation</numerusform>
            <numerusform>%1: %n evaluations</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TPlanForm</name>
    <message>
        <source>Planung</source>
        <translation>Planning</translation>
    </message>
    <message>
        <source>Evaluationen und Fächer je Semester</source>
        <translation>Evaluations and subjects per semester</translation>
    </message>
    <message>
        <source>Semester</source>
        <translation>Semester</translation>
    </message>
    <message>
        <source>Evaluationen</source>
        <translation>Evaluations</translation>
    </message>
    <message>
        <source>Fächer</source>
        <translation>Subjects</translation>
    </message>
    <message>
        <source>Auflisten</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Kalender...</source>
        <translation>Calendar...</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Kalender speichern</source>
        <translation>Save Calendar</translation>
    </message>
    <message>
        <source>Evaluationen ab %1</source>
        <translation>Evaluations from %1</translation>
    </message>
    <message>
        <source>Kalenderdateien (*.ics)</source>
        <translation>Calendar files (*.ics)</translation>
    </message>
    <message>
        <source>Kalender</source>
        <translation>Calendar</translation>
    </message>
</context>
<context>
    <name>TProfForm</name>
    <message>
        <source>Professor bearbeiten</source>
        <translation>Edit Professor</translation>
    </message>
    <message>
        <source>Name des Professors:</source>
        <translation>Professor&apos;s name:</translation>
    </message>
    <message>
        <source>Neues Fach</source>
        <translation>New Subject</translation>
    </message>
    <message>
        <source>Fach bearbeiten</source>
        <translation>Edit Subject</translation>
    </message>
    <message>
        <source>Fach löschen</source>
        <translation>Delete Subject</translation>
    </message>
    <message>
        <source>Fach</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Kürzel</source>
        <translation>Abbreviation</translation>
    </message>
    <message>
        <source>Start Semester</source>
        <translation>Start semester</translation>
    </message>
    <message>
        <source>Startjahr</source>
        <translation>Start year</translation>
    </message>
    <message>
        <source>Interval in Semestern</source>
        <translation>Interval in semesters</translation>
    </message>
    <message>
        <source>Fächer des Professors</source>
        <translation>The professor&apos;s subjects</translation>
    </message>
    <message>
        <source>Wollen Sie das Fach wirklich löschen?</source>
        <translation>Do you really want to delete the subject?</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>TProfListModel</name>
    <message>
        <source>Professor</source>
        <translation>Professor</translation>
    </message>
    <message>
        <source>Fächer</source>
        <translation>Subjects</translation>
    </message>
</context>
<context>
    <name>TProfStep</name>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Professor %1 hinzugefügt</source>
        <translation>Professor %1 added</translation>
    </message>
    <message>
        <source>Professor %1 bearbeitet</source>
        <translation>Professor %1 edited</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Professor %1 gelöscht</source>
        <translation>Professor %1 deleted</translation>
    </message>
    <message>
        <source>Import aus „%1“</source>
        <translation>Import from “%1”</translation>
    </message>
    <message>
        <source>Stand vom %1 wiederhergestellt</source>
        <translation>Version of %1 restored</translation>
    </message>
</context>
<context>
    <name>TVersionenForm</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Wiederherstellung</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>erste Änderung des Tages</source>
        <translation>first change of the day</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Rechner</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Anlass</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>Professoren</source>
        <translation>Professors</translation>
    </message>
    <message>
        <source>Fächer</source>
        <translation>Subjects</translation>
    </message>
    <message numerus="yes">
        <source>%n Professoren</source>
        <translation>
            <numerusform>%n professor</numerusform>
            <numerusform>%n professors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer</source>
        <translation>
            <numerusform>%n subject</numerusform>
            <numerusform>%n subjects</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer geändert</source>
        <translation>
            <numerusform>%n subject changed</numerusform>
            <numerusform>%n subjects changed</numerusform>
        </translation>
    </message>
    <message>
        <source>keine Unterschiede</source>
        <translation>no differences</translation>
    </message>
    <message>
        <source>Frühere Stände</source>
        <translation>Earlier Versions</translation>
    </message>
    <message>
        <source>&amp;Gespeicherte Stände, der neueste zuerst:</source>
        <translation>&amp;Saved versions, the newest first:</translation>
    </message>
    <message>
        <source>&amp;Professoren dieses Stands:</source>
        <translation>&amp;Professors of this version:</translation>
    </message>
    <message>
        <source>Professoren und ihre Fächer in diesem Stand</source>
        <translation>Professors and their subjects in this version</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Es gibt noch keine früheren Stände.</source>
        <translation>There are no earlier versions yet.</translation>
    </message>
    <message>
        <source>Gegenüber dem jetzigen Stand: %1</source>
        <translation>Compared with the plan now: %1</translation>
    </message>
    <message>
        <source>Dieser Stand lässt sich nicht laden und kann nicht wiederhergestellt werden: %1</source>
        <translation>This version cannot be loaded and cannot be restored: %1</translation>
    </message>
    <message>
        <source>Den Stand vom %1 wiederherstellen? Der jetzige Stand bleibt als Version erhalten.</source>
        <translation>Restore the version of %1? The plan now is kept as a version.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Nur ansehen?</source>
        <translation>View only?</translation>
    </message>
    <message>
        <source>Nur ansehen</source>
        <translation>View only</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
