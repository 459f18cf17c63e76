-- The whole playtest in one row.
SELECT (SELECT COUNT(*) FROM log_files) AS logs,
       (SELECT COUNT(*) FROM runs) AS runs,
       (SELECT COUNT(DISTINCT install) FROM runs) AS installs,
       (SELECT COUNT(*) FROM events) AS events,
       (SELECT COUNT(*) FROM level_events WHERE kind = 'level_start') AS level_starts,
       (SELECT COUNT(*) FROM level_events WHERE kind = 'level_end' AND result > 0) AS wins,
       (SELECT COUNT(*) FROM level_events WHERE kind = 'level_end' AND result = 0) AS losses,
       (SELECT COUNT(*) FROM runs AS r
        WHERE NOT EXISTS (SELECT 1 FROM level_events AS e
                          WHERE e.file_id = r.file_id AND e.run_no = r.run_no)) AS runs_without_level,
       (SELECT ROUND(SUM(revenue), 6) FROM level_events WHERE kind = 'level_end') AS revenue,
       (SELECT MIN(date) FROM runs) AS first_date,
       (SELECT MAX(date) FROM runs) AS last_date,
       (SELECT COUNT(*) FROM events WHERE arrives <> 'as sent') AS events_not_as_sent;
