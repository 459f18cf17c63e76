-- The logs as runs, events and level records. Run after the lines are loaded.

-- The lines that are JSON objects. A line belongs to the run whose "run" line is the nearest one
-- above it in its file; the lines above a file's first "run" line (a log written before runs were
-- marked) make run 0 of that file.
CREATE TABLE lines AS
SELECT file_id,
       line_no,
       doc,
       SUM(json_type(doc, '$.run') = 'object') OVER (PARTITION BY file_id ORDER BY line_no) AS run_no
FROM log_lines
WHERE CASE WHEN json_valid(doc) THEN json_type(doc) = 'object' ELSE 0 END;

-- One row per run: the install it belongs to (a log without run lines counts as an install of
-- its own), its session number and active day (0 on the install day), and what it logged.
CREATE TABLE runs AS
SELECT file_id,
       run_no,
       COALESCE(MAX(json_extract(doc, '$.run.install')), 'log-' || file_id) AS install,
       MAX(json_extract(doc, '$.run.session')) AS session,
       MAX(json_extract(doc, '$.run.day')) AS day,
       MAX(json_extract(doc, '$.run.date')) AS date,
       SUM(json_type(doc, '$.name') = 'text') AS events,
       MAX(json_extract(doc, '$.t')) AS seconds
FROM lines
GROUP BY file_id, run_no;

-- Every event as it was sent. `params` is always an object; `arrives` says what a real analytics
-- service would keep of it: 'as sent', 'changed' (parameters replaced or dropped) or 'ignored'.
CREATE TABLE events AS
SELECT file_id,
       run_no,
       line_no,
       json_extract(doc, '$.t') AS t,
       json_extract(doc, '$.name') AS name,
       CASE json_type(doc, '$.params') WHEN 'object' THEN json_extract(doc, '$.params') ELSE '{}' END AS params,
       CASE
           WHEN json_type(doc, '$.warnings') IS NULL THEN 'as sent'
           WHEN json_type(doc, '$.arrives') = 'object' THEN 'changed'
           ELSE 'ignored'
       END AS arrives
FROM lines
WHERE json_type(doc, '$.name') = 'text';

-- The level tracking's records: level_start when a level begins, level_end with its result (0 a
-- loss, 1 or more a win), whole seconds played, the ads it counted during the level and their
-- revenue.
CREATE TABLE level_events AS
SELECT file_id,
       run_no,
       line_no,
       t,
       name AS kind,
       json_extract(params, '$.level_name') AS level,
       json_extract(params, '$.result') AS result,
       json_extract(params, '$.play_time') AS play_time,
       json_extract(params, '$.inter_show') AS interstitials,
       json_extract(params, '$.video_reward') AS rewarded,
       json_extract(params, '$.aoa_show') AS app_open,
       json_extract(params, '$.revenue_in_level') AS revenue
FROM events
WHERE name IN ('level_start', 'level_end')
  AND json_type(params, '$.level_name') = 'text'
  AND json_extract(params, '$.level_name') <> '';

CREATE INDEX level_events_by_run ON level_events (file_id, run_no, line_no);

-- The order levels are shown in: numbered ones by their number ("level_12" is 12), then any
-- others by name.
CREATE TABLE level_order AS
SELECT level,
       ROW_NUMBER() OVER (
           ORDER BY level NOT GLOB 'level_[0-9]*',
                    CASE WHEN level GLOB 'level_[0-9]*' THEN CAST(substr(level, 7) AS INTEGER) END,
                    level
       ) AS position
FROM (SELECT DISTINCT level FROM level_events);
