-- One row per level: how many times it was started, won and lost, the play time of its ends
-- (median, quartiles, least and most, in whole seconds), where runs stopped (their last level
-- record: still playing it, just lost it, just won it), how many installs were last seen at it
-- (their last level record of all their runs: where players stop coming), the ads the level
-- tracking counted and their revenue. This query is levels.csv.
WITH
starts AS (
    SELECT level, COUNT(*) AS starts
    FROM level_events WHERE kind = 'level_start'
    GROUP BY level
),
ends AS (
    SELECT level,
           SUM(result > 0) AS wins,
           SUM(result = 0) AS losses,
           SUM(interstitials) AS interstitials,
           SUM(rewarded) AS rewarded,
           SUM(app_open) AS app_open,
           SUM(revenue) AS revenue
    FROM level_events WHERE kind = 'level_end'
    GROUP BY level
),
ranked AS (
    SELECT level,
           play_time,
           ROW_NUMBER() OVER (PARTITION BY level ORDER BY play_time) AS k,
           COUNT(*) OVER (PARTITION BY level) AS n
    FROM level_events WHERE kind = 'level_end' AND play_time IS NOT NULL
),
times AS (
    -- Nearest-rank quartiles; the median of an even count is the mean of its two middle values.
    SELECT level,
           AVG(CASE WHEN k IN ((n + 1) / 2, (n + 2) / 2) THEN play_time END) AS median,
           MAX(CASE WHEN k = (n + 3) / 4 THEN play_time END) AS p25,
           MAX(CASE WHEN k = (3 * n + 3) / 4 THEN play_time END) AS p75,
           MIN(play_time) AS fastest,
           MAX(play_time) AS slowest
    FROM ranked
    GROUP BY level
),
last_records AS (
    SELECT level, kind, result,
           ROW_NUMBER() OVER (PARTITION BY file_id, run_no ORDER BY line_no DESC) AS from_end
    FROM level_events
),
stops AS (
    SELECT level,
           SUM(kind = 'level_start') AS stopped_playing,
           SUM(kind = 'level_end' AND result = 0) AS stopped_after_loss,
           SUM(kind = 'level_end' AND result > 0) AS stopped_after_win
    FROM last_records WHERE from_end = 1
    GROUP BY level
),
last_of_install AS (
    SELECT e.level,
           ROW_NUMBER() OVER (
               PARTITION BY r.install
               ORDER BY COALESCE(r.session, 0) DESC, e.file_id DESC, e.run_no DESC, e.line_no DESC
           ) AS from_end
    FROM level_events AS e
    JOIN runs AS r USING (file_id, run_no)
),
last_seen AS (
    SELECT level, COUNT(*) AS installs
    FROM last_of_install WHERE from_end = 1
    GROUP BY level
)
SELECT o.level,
       COALESCE(s.starts, 0) AS starts,
       COALESCE(e.wins, 0) AS wins,
       COALESCE(e.losses, 0) AS losses,
       CASE WHEN e.wins + e.losses > 0 THEN ROUND(1.0 * e.wins / (e.wins + e.losses), 4) END AS win_rate,
       t.median AS play_time_median,
       t.p25 AS play_time_p25,
       t.p75 AS play_time_p75,
       t.fastest AS play_time_min,
       t.slowest AS play_time_max,
       COALESCE(st.stopped_playing, 0) AS stopped_playing,
       COALESCE(st.stopped_after_loss, 0) AS stopped_after_loss,
       COALESCE(st.stopped_after_win, 0) AS stopped_after_win,
       COALESCE(ls.installs, 0) AS installs_last_seen,
       COALESCE(e.interstitials, 0) AS interstitials,
       COALESCE(e.rewarded, 0) AS rewarded,
       COALESCE(e.app_open, 0) AS app_open,
       ROUND(COALESCE(e.revenue, 0), 6) AS revenue
FROM level_order AS o
LEFT JOIN starts AS s USING (level)
LEFT JOIN ends AS e USING (level)
LEFT JOIN times AS t USING (level)
LEFT JOIN stops AS st USING (level)
LEFT JOIN last_seen AS ls USING (level)
ORDER BY o.position;
