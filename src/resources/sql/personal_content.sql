-- The default content of the personal database (Personal.MDB): member types with the
-- prefixes of their member variables, control classes with their naming prefixes, the
-- formatter's keyword rules and three error-handler schemes. An empty snippet tree lets the
-- file pass the snippet table check as well.

INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (1, 'root', 1, 2, 1);
INSERT INTO NameMDB (Name) VALUES ('Personal Database');

-- Member types: the builders offer these for procedures, properties and arguments.
INSERT INTO MemberType (Name, Prefix) VALUES
  ('Boolean', 'bln'),
  ('Byte', 'byt'),
  ('Collection', 'col'),
  ('Control', 'ctl'),
  ('Currency', 'cur'),
  ('Date', 'dtm'),
  ('Double', 'dbl'),
  ('Form', 'frm'),
  ('Integer', 'int'),
  ('Long', 'lng'),
  ('Object', 'obj'),
  ('Single', 'sng'),
  ('StdFont', 'fnt'),
  ('StdPicture', 'pic'),
  ('String', 'str'),
  ('Variant', 'var');

-- Control classes, as the IDE names them, with the prefix a new control's name gets.
INSERT INTO ControlType (Name, Prefix, Enable, Description) VALUES
  ('CommandButton', 'cmd', 1, 'Command button'),
  ('TextBox', 'txt', 1, 'Text box'),
  ('Label', 'lbl', 1, 'Label'),
  ('CheckBox', 'chk', 1, 'Check box'),
  ('OptionButton', 'opt', 1, 'Option button'),
  ('ComboBox', 'cbo', 1, 'Combo box'),
  ('ListBox', 'lst', 1, 'List box'),
  ('Frame', 'fra', 1, 'Frame'),
  ('PictureBox', 'pic', 1, 'Picture box'),
  ('Image', 'img', 1, 'Image'),
  ('Timer', 'tmr', 1, 'Timer'),
  ('HScrollBar', 'hsb', 1, 'Horizontal scroll bar'),
  ('VScrollBar', 'vsb', 1, 'Vertical scroll bar'),
  ('DriveListBox', 'drv', 1, 'Drive list box'),
  ('DirListBox', 'dir', 1, 'Directory list box'),
  ('FileListBox', 'fil', 1, 'File list box'),
  ('Shape', 'shp', 1, 'Shape'),
  ('Line', 'lin', 1, 'Line'),
  ('Data', 'dat', 1, 'Data control'),
  ('OLE', 'ole', 1, 'OLE container'),
  ('Menu', 'mnu', 1, 'Menu item'),
  ('CommonDialog', 'dlg', 1, 'Common dialog (comdlg32.ocx)'),
  ('ListView', 'lvw', 1, 'List view (mscomctl.ocx)'),
  ('TreeView', 'tvw', 1, 'Tree view (mscomctl.ocx)'),
  ('ImageList', 'ils', 1, 'Image list (mscomctl.ocx)'),
  ('Toolbar', 'tlb', 1, 'Toolbar (mscomctl.ocx)'),
  ('StatusBar', 'sta', 1, 'Status bar (mscomctl.ocx)'),
  ('ProgressBar', 'prg', 1, 'Progress bar (mscomctl.ocx)'),
  ('Slider', 'sld', 1, 'Slider (mscomctl.ocx)'),
  ('TabStrip', 'tab', 1, 'Tab strip (mscomctl.ocx)'),
  ('ImageCombo', 'imc', 1, 'Image combo (mscomctl.ocx)'),
  ('Animation', 'ani', 1, 'Animation (mscomct2.ocx)'),
  ('UpDown', 'upd', 1, 'Up-down (mscomct2.ocx)'),
  ('DTPicker', 'dtp', 1, 'Date and time picker (mscomct2.ocx)'),
  ('MonthView', 'mvw', 1, 'Month view (mscomct2.ocx)'),
  ('CoolBar', 'cbr', 1, 'Cool bar (comct332.ocx)'),
  ('RichTextBox', 'rtf', 1, 'Rich text box (richtx32.ocx)'),
  ('MSFlexGrid', 'flx', 1, 'Flex grid (msflxgrd.ocx)'),
  ('MSHFlexGrid', 'hfg', 1, 'Hierarchical flex grid (mshflxgd.ocx)'),
  ('MaskEdBox', 'msk', 1, 'Masked edit (msmask32.ocx)'),
  ('SSTab', 'sst', 1, 'Tabbed dialog (tabctl32.ocx)'),
  ('Winsock', 'wsk', 1, 'Winsock (mswinsck.ocx)'),
  ('MSComm', 'com', 1, 'Serial port (mscomm32.ocx)'),
  ('Inet', 'inet', 1, 'Internet transfer (msinet.ocx)'),
  ('Adodc', 'ado', 1, 'ADO data control (msadodc.ocx)'),
  ('DataGrid', 'dgd', 1, 'Data grid (msdatgrd.ocx)'),
  ('DataCombo', 'dcb', 1, 'Data combo (msdatlst.ocx)'),
  ('DataList', 'dls', 1, 'Data list (msdatlst.ocx)'),
  ('WebBrowser', 'web', 1, 'Web browser (shdocvw.dll)'),
  ('UserControl', 'ctl', 1, 'User control');

-- The formatter's keyword rules: a keyword moves the indentation only with an enabled rule.
-- Loops and Select Case blocks get a blank line before and after them, and a procedure's End
-- line one after it, so that procedures stay apart (a blank line before a header would part it
-- from the comment above it).
INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES
  ('FUNCTION', 1, 0, 0),
  ('SUB', 1, 0, 0),
  ('PROPERTY', 1, 0, 0),
  ('PRIVATE FUNCTION', 1, 0, 0),
  ('PUBLIC FUNCTION', 1, 0, 0),
  ('FRIEND FUNCTION', 1, 0, 0),
  ('STATIC FUNCTION', 1, 0, 0),
  ('PRIVATE SUB', 1, 0, 0),
  ('PUBLIC SUB', 1, 0, 0),
  ('FRIEND SUB', 1, 0, 0),
  ('STATIC SUB', 1, 0, 0),
  ('PRIVATE PROPERTY', 1, 0, 0),
  ('PUBLIC PROPERTY', 1, 0, 0),
  ('FRIEND PROPERTY', 1, 0, 0),
  ('STATIC PROPERTY', 1, 0, 0),
  ('PRIVATE STATIC', 1, 0, 0),
  ('PUBLIC STATIC', 1, 0, 0),
  ('FRIEND STATIC', 1, 0, 0),
  ('END FUNCTION', 1, 0, 1),
  ('END SUB', 1, 0, 1),
  ('END PROPERTY', 1, 0, 1),
  ('IF', 1, 0, 0),
  ('ELSE', 1, 0, 0),
  ('ELSEIF', 1, 0, 0),
  ('END IF', 1, 0, 0),
  ('WITH', 1, 0, 0),
  ('END WITH', 1, 0, 0),
  ('FOR', 1, 1, 0),
  ('NEXT', 1, 0, 1),
  ('DO', 1, 1, 0),
  ('LOOP', 1, 0, 1),
  ('SELECT CASE', 1, 1, 0),
  ('CASE', 1, 0, 0),
  ('END SELECT', 1, 0, 1);

-- Three error-handler schemes. Header and Footer hold the RTF of the scheme editor's boxes;
-- the placeholders in braces are filled in when the code is inserted.
INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, ChangeError, LabelNameError) VALUES (
  'Standard',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20 On Error GoTo ErrHandler}',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20 ExitProc:\par
    Exit \{MemberType\}\par
\par
ErrHandler:\par
    MsgBox "Error " & Err.Number & " (" & Err.Description & ")" & vbCrLf & _\par
        "in \{ComponentName\}.\{MemberName\} at line " & Erl, vbExclamation, "\{ProjectName\}"\par
    Resume ExitProc}',
  1,
  10,
  10,
  1,
  'ErrHandler');
INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, ChangeError, LabelNameError) VALUES (
  'Raise to caller',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20 On Error GoTo ErrRaise}',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20     Exit \{MemberType\}\par
\par
ErrRaise:\par
    Err.Raise Err.Number, "\{ProjectName\}.\{ComponentName\}.\{MemberName\} line " & Erl, Err.Description}',
  1,
  10,
  10,
  1,
  'ErrRaise');
INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, ChangeError, LabelNameError) VALUES (
  'Log and continue',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20 On Error GoTo ErrLog}',
  '{\rtf1\ansi\deff0{\fonttbl{\f0\fmodern Courier New;}}\f0\fs20     Exit \{MemberType\}\par
\par
ErrLog:\par
    Debug.Print Format$(Now, "yyyy-mm-dd hh:nn:ss") & " \{ComponentName\}.\{MemberName\} line " & Erl & _\par
        ": " & Err.Number & " " & Err.Description\par
    Resume Next}',
  1,
  100,
  10,
  0,
  'ErrLog');
