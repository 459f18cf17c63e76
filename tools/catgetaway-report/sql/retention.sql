-- Retention by active day: of the installs whose install day (active day 0) is in the logs, how
-- many were playing on their 1st, 2nd, ... later day. An active day counts the days on which the
-- game was started, so day 3 is the third day the player came back, however long after.
WITH
cohort AS (SELECT DISTINCT install FROM runs WHERE day = 0),
active AS (
    SELECT day, COUNT(DISTINCT install) AS installs, COUNT(*) AS runs
    FROM runs
    WHERE day IS NOT NULL AND install IN (SELECT install FROM cohort)
    GROUP BY day
)
SELECT day,
       installs,
       runs,
       ROUND(1.0 * installs / (SELECT COUNT(*) FROM cohort), 4) AS retention
FROM active
ORDER BY day;
