-- One row per level: how many times it was started, won and lost, the play time of its ends
-- (median, quartiles, least and most, in whole seconds), where runs stopped (their last level
-- record: still playing it, just lost it, just won it), how many installs were last seen at it
-- (their last level record of all their runs: where players stop coming), the full-screen ads
-- shown for it and the revenue the level tracking counted during its attempts. This query is
-- levels.csv.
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
-- A full-screen ad counts for the level its run was at: the one started last before it, or, for
-- an ad on the way to the run's first level (at start-up), that level. So the interstitial before
-- a popup and the rewarded video that skips a lost level count for the level just played.
ad_shows AS (
    SELECT a.name,
           COALESCE(
               (SELECT s.level FROM level_events AS s
                WHERE s.file_id = a.file_id AND s.run_no = a.run_no AND s.kind = 'level_start'
                  AND s.line_no < a.line_no
                ORDER BY s.line_no DESC LIMIT 1),
               (SELECT s.level FROM level_events AS s
                WHERE s.file_id = a.file_id AND s.run_no = a.run_no AND s.kind = 'level_start'
                  AND s.line_no > a.line_no
                ORDER BY s.line_no LIMIT 1)
           ) AS level
    FROM events AS a
    WHERE a.name IN ('ad_inter_open', 'ad_reward_open', 'ad_open_open')
),
ads AS (
    SELECT level,
           SUM(name = 'ad_inter_open') AS interstitials,
           SUM(name = 'ad_reward_open') AS rewarded,
           SUM(name = 'ad_open_open') AS app_open
    FROM ad_shows WHERE level IS NOT NULL
    GROUP BY level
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
       COALESCE(a.interstitials, 0) AS interstitials,
       COALESCE(a.rewarded, 0) AS rewarded,
       COALESCE(a.app_open, 0) AS app_open,
       ROUND(COALESCE(e.revenue, 0), 6) AS revenue
FROM level_order AS o
LEFT JOIN starts AS s USING (level)
LEFT JOIN ends AS e USING (level)
LEFT JOIN times AS t USING (level)
LEFT JOIN stops AS st USING (level)
LEFT JOIN last_seen AS ls USING (level)
LEFT JOIN ads AS a USING (level)
ORDER BY o.position;
