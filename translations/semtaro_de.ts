<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>ImportTexts</name>
    <message numerus="yes">
        <source>
… und %n weitere Fehler</source>
        <translation>
            <numerusform>
… und %n weiterer Fehler</numerusform>
            <numerusform>
… und %n weitere Fehler</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>
… und %n weitere Hinweise</source>
        <translation>
            <numerusform>
… und %n weiterer Hinweis</numerusform>
            <numerusform>
… und %n weitere Hinweise</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Professoren</source>
        <translation>
            <numerusform>%n Professor</numerusform>
            <numerusform>%n Professoren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer</source>
        <translation>
            <numerusform>%n Fach</numerusform>
            <numerusform>%n Fächer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message numerus="yes">
        <source>%1: %n Evaluationen fällig</source>
        <translation>
            <numerusform>%1: %n Evaluation fällig</numerusform>
            <numerusform>%1: %n Evaluationen fällig</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TPlanChart</name>
    <message numerus="yes">
        <source>%1: %n Evaluationen</source>
        <translation>
            <numerusform>%1: %n Evaluation</numerusform>
            <numerusform>%1: %n Evaluationen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TVersionenForm</name>
    <message numerus="yes">
        <source>%n Professoren</source>
        <translation>
            <numerusform>%n Professor</numerusform>
            <numerusform>%n Professoren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer</source>
        <translation>
            <numerusform>%n Fach</numerusform>
            <numerusform>%n Fächer</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Fächer geändert</source>
        <translation>
            <numerusform>%n Fach geändert</numerusform>
            <numerusform>%n Fächer geändert</numerusform>
        </translation>
    </message>
</context>
</TS>
