-- Lines that are not a JSON object: a run killed in the middle of a line leaves half of one.
SELECT f.path, l.line_no
FROM log_lines AS l
JOIN log_files AS f USING (file_id)
WHERE NOT CASE WHEN json_valid(l.doc) THEN json_type(l.doc) = 'object' ELSE 0 END
ORDER BY l.file_id, l.line_no;
