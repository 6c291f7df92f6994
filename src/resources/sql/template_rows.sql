-- A new, empty snippet database: the hidden root of the tree and the caption.
INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (1, 'root', 1, 2, 1);
INSERT INTO NameMDB (Name) VALUES ('User Database');
