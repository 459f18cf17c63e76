-- What the report loads: the analytics logs and each of their lines as it was read, one JSON
-- object per line (the format of the game's --analytics-log). Everything else is derived from
-- these two tables by model.sql, so a warehouse that holds the same lines can run the same queries.
CREATE TABLE log_files (
    file_id INTEGER PRIMARY KEY,
    path TEXT NOT NULL
);

CREATE TABLE log_lines (
    file_id INTEGER NOT NULL REFERENCES log_files (file_id),
    line_no INTEGER NOT NULL,  -- 1 for a file's first line
    doc TEXT NOT NULL,
    PRIMARY KEY (file_id, line_no)
) WITHOUT ROWID;
