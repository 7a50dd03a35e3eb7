"""Our feature definitions against the standard's schema (as the reference implementation
ships it), and our .proto files against what the standard's mapping makes of them: a
definition edited without its .proto, or the other way round, fails here.

Usage: feature_definitions_test.py FEATURE_FOLDER PROTO_FOLDER
"""

import os
import sys

from lxml import etree
from sila2 import resource_dir
from sila2.framework.utils import feature_definition_to_proto_string

features, protos = sys.argv[1:3]
schema = etree.XMLSchema(etree.parse(os.path.join(resource_dir, "xsd", "FeatureDefinition.xsd")))
faults = []
for name in sorted(os.listdir(features)):
    definition = etree.parse(os.path.join(features, name))
    if not schema.validate(definition):
        faults.append("%s: %s" % (name, schema.error_log))
        continue
    proto_path = os.path.join(protos, name.replace(".sila.xml", ".proto"))
    with open(proto_path, encoding="utf-8") as f:
        if f.read().strip() != feature_definition_to_proto_string(definition.getroot()).strip():
            faults.append("%s does not match %s" % (os.path.basename(proto_path), name))
    print("ok:", name)
for fault in faults:
    print("FAILED:", fault)
sys.exit(1 if faults else 0)
