-- The personal tables: member types and control types for the builders, the formatter's
-- keyword rules and the error-handler schemes.

CREATE TABLE MemberType (
  Name TEXT COLLATE NOCASE CONSTRAINT "MemberType.Name" CHECK (length(Name) <= 255),
  Prefix TEXT COLLATE NOCASE CONSTRAINT "MemberType.Prefix" CHECK (length(Prefix) <= 255)
);

CREATE TABLE ControlType (
  Name TEXT COLLATE NOCASE CONSTRAINT "ControlType.Name" CHECK (length(Name) <= 255),
  Prefix TEXT COLLATE NOCASE CONSTRAINT "ControlType.Prefix" CHECK (length(Prefix) <= 255),
  Enable BOOLEAN NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE CONSTRAINT "ControlType.Description"
    CHECK (length(Description) <= 255)
);

-- KeyWords is one or two statement words; Before and After count blank lines.
CREATE TABLE FormatText (
  KeyWords TEXT COLLATE NOCASE CONSTRAINT "FormatText.KeyWords" CHECK (length(KeyWords) <= 255),
  Enabled BOOLEAN NOT NULL DEFAULT 0,
  Before INTEGER DEFAULT 0,
  After INTEGER DEFAULT 0
);

-- Header and Footer hold RTF. A row holding only its name reads as empty texts, both flags
-- clear and both numbers 0.
CREATE TABLE ErrorHandlerScheme (
  NameError TEXT COLLATE NOCASE CONSTRAINT "ErrorHandlerScheme.NameError"
    CHECK (length(NameError) <= 255),
  Header TEXT DEFAULT '',
  Footer TEXT DEFAULT '',
  InsertLine BOOLEAN NOT NULL DEFAULT 0,
  BaseNumber INTEGER NOT NULL DEFAULT 0,
  Step INTEGER NOT NULL DEFAULT 0,
  ChangeError BOOLEAN NOT NULL DEFAULT 0,
  LabelNameError TEXT DEFAULT ''
);
