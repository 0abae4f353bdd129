"""What a screen reader finds in the running program over AT-SPI: the window
as a frame named by its title, the pause field named by its caption and
labelled by it, and the paper with its name and description. Exits 0 when
all is there, 1 with the reason otherwise.
    atspi_check.py APPLICATION CAPTION"""
import sys
import time

import pyatspi

application, caption = sys.argv[1], sys.argv[2]


def walk(node, depth=0):
    yield node
    if depth < 12:
        for child in node:
            if child is not None:
                yield from walk(child, depth + 1)


def find_application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == application:
                return app
        time.sleep(0.1)
    return None


def fail(reason):
    print("FAIL: " + reason)
    sys.exit(1)


app = find_application()
if app is None:
    fail(f"no application {application!r} on the accessibility bus")
nodes = list(walk(app))
frames = [n for n in nodes if n.getRole() == pyatspi.ROLE_FRAME and n.name == "Orvane Tree"]
if not frames:
    roles = [(n.getRoleName(), n.name) for n in app]
    fail(f"no frame named 'Orvane Tree': the window is {roles!r}")
fields = [n for n in nodes if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
if len(fields) != 1:
    fail(f"{len(fields)} text fields, not 1")
field = fields[0]
if field.name != caption:
    fail(f"the pause field is named {field.name!r}, not {caption!r}")
labels = [
    target.name
    for relation in field.getRelationSet()
    if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
    for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
]
if caption not in labels:
    fail(f"the pause field is labelled by {labels!r}, not by its caption")
papers = [n for n in nodes if n.name == "Paper"]
if not papers or not papers[0].description.startswith("Press twice"):
    fail("no paper with its description")
print(f"ok: field {field.name!r} labelled by {labels!r}; paper: {papers[0].description!r}")
