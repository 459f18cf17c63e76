-- What a real analytics service would not have kept as it was sent, by event (or user property),
-- error code and outcome, with one of the texts.
SELECT COALESCE(json_extract(l.doc, '$.name'), 'user property ' || json_extract(l.doc, '$.userProperty')) AS sent,
       CASE WHEN w.type = 'object' THEN json_extract(w.value, '$.code') END AS code,
       CASE
           WHEN json_type(l.doc, '$.arrives') = 'object' THEN 'changed'
           ELSE 'ignored'
       END AS outcome,
       COUNT(*) AS lines,
       MIN(CASE WHEN w.type = 'object' THEN json_extract(w.value, '$.text') ELSE w.value END) AS example
FROM lines AS l, json_each(l.doc, '$.warnings') AS w
WHERE json_type(l.doc, '$.warnings') = 'array'
GROUP BY sent, code, outcome
ORDER BY lines DESC, sent, code;
