-- The class server's schema, laid out once by its administrator (an owner role) with
-- numora --setup-class-server. Each statement ends with a line ";" of its own at its end, so
-- that the program can run them one by one and say what each did.
--
-- Who sees what:
--   numora_pupil    stores tests only as itself (the learner is the database user) and reads
--                   only its own;
--   numora_teacher  reads the tests of the pupils of the classes it teaches;
--   nobody but the owner changes or deletes a stored test.

CREATE SCHEMA IF NOT EXISTS numora
;
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numora_pupil') THEN
        CREATE ROLE numora_pupil NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numora_teacher') THEN
        CREATE ROLE numora_teacher NOLOGIN;
    END IF;
END
$$
;
CREATE TABLE IF NOT EXISTS numora.schema_version (
    version integer NOT NULL
)
;
INSERT INTO numora.schema_version
    SELECT 1 WHERE NOT EXISTS (SELECT FROM numora.schema_version)
;
CREATE TABLE IF NOT EXISTS numora.classes (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL UNIQUE
)
;
CREATE TABLE IF NOT EXISTS numora.class_teachers (
    class_id bigint NOT NULL REFERENCES numora.classes (id) ON DELETE CASCADE,
    teacher name NOT NULL,
    PRIMARY KEY (class_id, teacher)
)
;
CREATE TABLE IF NOT EXISTS numora.class_pupils (
    class_id bigint NOT NULL REFERENCES numora.classes (id) ON DELETE CASCADE,
    pupil name NOT NULL,
    PRIMARY KEY (class_id, pupil)
)
;
CREATE INDEX IF NOT EXISTS class_pupils_by_pupil ON numora.class_pupils (pupil)
;
-- A test as the program stored it locally; its id is made by the program, so that sending it
-- again stores nothing twice.
CREATE TABLE IF NOT EXISTS numora.tests (
    id uuid PRIMARY KEY,
    learner name NOT NULL DEFAULT session_user,
    started_at timestamptz NOT NULL,
    kind text NOT NULL,
    operands integer NOT NULL,
    ranges text NOT NULL,
    expressions integer NOT NULL,
    answered integer NOT NULL,
    correct integer NOT NULL,
    total_ms bigint NOT NULL,
    stopped boolean NOT NULL,
    time_limit_s integer,
    median_ms double precision,
    test_file text,
    stored_at timestamptz NOT NULL DEFAULT now()
)
;
CREATE INDEX IF NOT EXISTS tests_by_learner ON numora.tests (learner, started_at)
;
CREATE TABLE IF NOT EXISTS numora.answers (
    test_id uuid NOT NULL REFERENCES numora.tests (id) ON DELETE CASCADE,
    position integer NOT NULL CHECK (position >= 1),
    expression text NOT NULL,
    valid_result text NOT NULL,
    user_result text,
    correct boolean,
    time_ms integer,
    first_key_ms integer,
    PRIMARY KEY (test_id, position)
)
;
-- Whether the user of this session may read the learner's tests: the learner themselves, or a
-- teacher of a class the learner is in. SECURITY DEFINER, so that a teacher needs no right on
-- the class tables to be checked against them.
CREATE OR REPLACE FUNCTION numora.may_read(who name) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT $1 = session_user OR EXISTS (
        SELECT FROM numora.class_pupils p JOIN numora.class_teachers t USING (class_id)
        WHERE p.pupil = $1 AND t.teacher = session_user)
$$
;
REVOKE ALL ON FUNCTION numora.may_read(name) FROM PUBLIC
;
GRANT EXECUTE ON FUNCTION numora.may_read(name) TO numora_pupil, numora_teacher
;
REVOKE ALL ON ALL TABLES IN SCHEMA numora FROM PUBLIC
;
GRANT USAGE ON SCHEMA numora TO numora_pupil, numora_teacher
;
GRANT SELECT ON numora.schema_version TO numora_pupil, numora_teacher
;
GRANT SELECT, INSERT ON numora.tests, numora.answers TO numora_pupil
;
GRANT SELECT ON numora.tests, numora.answers, numora.classes, numora.class_teachers,
    numora.class_pupils TO numora_teacher
;
ALTER TABLE numora.tests ENABLE ROW LEVEL SECURITY
;
ALTER TABLE numora.answers ENABLE ROW LEVEL SECURITY
;
ALTER TABLE numora.classes ENABLE ROW LEVEL SECURITY
;
ALTER TABLE numora.class_teachers ENABLE ROW LEVEL SECURITY
;
ALTER TABLE numora.class_pupils ENABLE ROW LEVEL SECURITY
;
DROP POLICY IF EXISTS tests_insert ON numora.tests
;
CREATE POLICY tests_insert ON numora.tests FOR INSERT TO numora_pupil
    WITH CHECK (learner = session_user)
;
DROP POLICY IF EXISTS tests_read ON numora.tests
;
CREATE POLICY tests_read ON numora.tests FOR SELECT TO numora_pupil, numora_teacher
    USING (numora.may_read(learner))
;
DROP POLICY IF EXISTS answers_insert ON numora.answers
;
CREATE POLICY answers_insert ON numora.answers FOR INSERT TO numora_pupil
    WITH CHECK (EXISTS (SELECT FROM numora.tests t
                        WHERE t.id = test_id AND t.learner = session_user))
;
DROP POLICY IF EXISTS answers_read ON numora.answers
;
CREATE POLICY answers_read ON numora.answers FOR SELECT TO numora_pupil, numora_teacher
    USING (EXISTS (SELECT FROM numora.tests t WHERE t.id = test_id))
;
DROP POLICY IF EXISTS classes_read ON numora.classes
;
CREATE POLICY classes_read ON numora.classes FOR SELECT TO numora_teacher
    USING (EXISTS (SELECT FROM numora.class_teachers t
                   WHERE t.class_id = id AND t.teacher = session_user))
;
DROP POLICY IF EXISTS class_teachers_read ON numora.class_teachers
;
CREATE POLICY class_teachers_read ON numora.class_teachers FOR SELECT TO numora_teacher
    USING (teacher = session_user)
;
DROP POLICY IF EXISTS class_pupils_read ON numora.class_pupils
;
CREATE POLICY class_pupils_read ON numora.class_pupils FOR SELECT TO numora_teacher
    USING (EXISTS (SELECT FROM numora.class_teachers t
                   WHERE t.class_id = class_pupils.class_id AND t.teacher = session_user))
;
