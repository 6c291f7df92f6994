-- The snippet database: a nested-set tree of folders and records (Tree), the content of each
-- record (List) and the caption of the database (NameMDB). Text columns compare without case,
-- as Jet's do; a Text column holds at most its size, a Memo column any length.

PRAGMA foreign_keys = ON;

CREATE TABLE Tree (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT COLLATE NOCASE CONSTRAINT "Tree.Name" CHECK (length(Name) <= 255),
  lft INTEGER NOT NULL DEFAULT 0,
  rgt INTEGER NOT NULL DEFAULT 0,
  Root INTEGER DEFAULT 0
);
CREATE INDEX Tree_ID ON Tree (ID);
CREATE INDEX Tree_Left ON Tree (lft);

-- One row per saved record; deleting a node deletes its row.
CREATE TABLE List (
  Id INTEGER DEFAULT 0 REFERENCES Tree (ID) ON DELETE CASCADE ON UPDATE CASCADE,
  Text TEXT,
  TitleObj TEXT,
  TextObj TEXT,
  CompObj TEXT,
  NameObj TEXT COLLATE NOCASE CONSTRAINT "List.NameObj" CHECK (length(NameObj) <= 50),
  ClassObj TEXT COLLATE NOCASE CONSTRAINT "List.ClassObj" CHECK (length(ClassObj) <= 3),
  TextUserNotes TEXT
);
CREATE UNIQUE INDEX List_PrimaryKey ON List (Id);

CREATE TABLE NameMDB (
  Name TEXT COLLATE NOCASE CONSTRAINT "NameMDB.Name" CHECK (length(Name) <= 50)
);
