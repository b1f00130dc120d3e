// node validate_gltf.js FILE: the Khronos glTF validator's report on FILE, as JSON on standard
// output; exit status 0 when it finds no errors.
const fs = require('fs');
const validator = require('gltf-validator');

const file = process.argv[2];
validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 100})
    .then((report) => {
      console.log(JSON.stringify(report.issues, null, 1));
      process.exit(report.issues.numErrors === 0 ? 0 : 1);
    })
    .catch((error) => {
      console.log(String(error));
      process.exit(2);
    });
